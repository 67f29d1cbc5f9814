// The browser's dictionary the way the console makes it: Chromium shows the game's question
// line in a window on Xvfb (under openbox); the window's process, the test's own, runs the
// Chromium the system installed, which is so chosen; that program, without a window, draws the
// character sheet of a handful of characters in Noto Sans CJK SC at 16 px; the dictionary saved
// from it reads the window's lines, and a line the browser draws without a window, exactly. A
// stop raised while the browser draws ends it at once, with every process it started, and
// leaves the saved dictionary as it was. A window whose process runs a program named like a
// browser from a folder anyone can write, or whose process is another user's, never has that
// program chosen.
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/text936.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/glyph_dictionary.h"
#include "console/plugin/text_recogniser.h"
#include "console/question_reading/browser_dictionary.h"
#include "console/question_reading/dictionary_browser.h"
#include "platform/processes.h"
#include "platform/windows.h"
#include "tests/support/browser_text_lines.h"
#include "tests/support/x11_backend_environment.h"

namespace console::question_reading {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280, kScreenHeight = 720;
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(kScreenWidth, kScreenHeight, testsupport::Desktop::Openbox));

const testsupport::BrowserTextStyle kStyle{"Noto Sans CJK SC", 16};
constexpr int kLineWidth = 180, kLineHeight = 32;
// Faint fringes are not text: the question field's colour with a quarter's deviation.
constexpr const char* kColours = "b@fef89a-3f3f3f";
constexpr const char* kCharacters = "题目：长颈鹿乒乓球";

std::vector<std::string> cp936Characters(const std::string& utf8) {
    std::vector<std::string> characters;
    const std::string text = common::utf8ToCp936(utf8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

std::string read(const common::Picture& area, const plugin::GlyphDictionary& dictionary) {
    return common::cp936ToUtf8(plugin::recogniseText(area, *plugin::ColourDescription::parse(kColours), dictionary, 1.0));
}

// The question line as a page the browser draws without a window: the line's box 8 px from the
// top left, as BrowserTextLines lays it out.
plugin::builder::SheetPage linePage(const std::string& utf8) {
    plugin::builder::SheetPage page;
    page.html = std::string(R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; padding: 0; overflow: hidden; background: #fff; }
.q { position: absolute; left: 8px; top: 8px; width: 180px; height: 32px; background: #fef89a; color: #000;
     white-space: nowrap; overflow: hidden; box-sizing: border-box; padding-left: 3px;
     font: 16px "Noto Sans CJK SC"; line-height: 32px; }
</style></head><body><div class="q">)") +
                utf8 + "</div></body></html>";
    page.width = 400;
    page.height = 200;
    return page;
}

common::Picture cut(const common::Picture& picture, int left, int top, int width, int height) {
    common::Picture area(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) area.setPixel(x, y, picture.pixel(left + x, top + y));
    return area;
}

// Chromium processes whose profile is one of the sheet's private folders.
int sheetBrowserProcesses() {
    int count = 0;
    const std::string marker = "--user-data-dir=" + (fs::temp_directory_path() / "pictaro_sheet_").string();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(marker) != std::string::npos) ++count;
    }
    return count;
}

class BrowserDictionaryOnTheDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        browser_ = new testsupport::BrowserTextLines(kScreenWidth, kScreenHeight);
        folder_ = fs::temp_directory_path() / ("pictaro_browser_dictionary_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    static void TearDownTestSuite() {
        delete browser_;
        browser_ = nullptr;
        fs::remove_all(folder_);
    }

    // The browser chosen for the browser's window, as the console chooses it for the bound
    // game: asked of the window under a point of the page.
    static std::string browserProgram() {
        return chooseBrowser(findInstalledBrowsers(browserSearchFolders()).programs,
                             browserOfWindow(platform::windowFromPoint(kScreenWidth / 2, kScreenHeight / 2)));
    }

    static inline testsupport::BrowserTextLines* browser_ = nullptr;
    static inline fs::path folder_;
};

TEST_F(BrowserDictionaryOnTheDesktop, TheWindowsOwnBrowserMakesTheDictionaryThatReadsItsLinesExactly) {
    const auto areas = browser_->show(kStyle, {"题目：长颈鹿", "题目：鹿乒颈球", "题目：球"}, kLineWidth, kLineHeight);
    ASSERT_EQ(areas.size(), 3u);

    const std::string program = browserProgram();
    ASSERT_FALSE(program.empty()) << "no Chromium installed";
    EXPECT_TRUE(isChromiumBrowser(program)) << program;
    const WindowsBrowser shown = browserOfWindow(platform::windowFromPoint(kScreenWidth / 2, kScreenHeight / 2));
    ASSERT_TRUE(shown.known) << "the test's own browser";
    EXPECT_TRUE(fs::equivalent(program, shown.program)) << program << " is not the window's " << shown.program;

    BrowserDictionaryRequest request;
    request.browserProgram = program;
    request.family = kStyle.family;
    request.pixelSize = kStyle.pixelSize;
    request.colours = *plugin::ColourDescription::parse(kColours);
    request.characters = cp936Characters(kCharacters);
    const std::string path = (folder_ / "kestDMtext.txt").string();
    const std::string error = saveBrowserDictionary(request, path);
    ASSERT_EQ(error, "");
    std::string loadError;
    const auto dictionary = plugin::GlyphDictionary::load(path, &loadError);
    ASSERT_TRUE(dictionary) << loadError;
    EXPECT_EQ(dictionary->glyphs().size(), request.characters.size());

    EXPECT_EQ(read(areas[0], *dictionary), "题目：长颈鹿");
    EXPECT_EQ(read(areas[1], *dictionary), "题目：鹿乒颈球") << "an order never shown";
    EXPECT_EQ(read(areas[2], *dictionary), "题目：球");

    // A line the browser draws without a window reads the same.
    std::string drawError;
    const auto picture = headlessBrowserPagePicture(program)(linePage("题目：乒乓球"), &drawError);
    ASSERT_TRUE(picture) << drawError;
    ASSERT_GE(picture->width(), 8 + kLineWidth);
    ASSERT_GE(picture->height(), 8 + kLineHeight);
    EXPECT_EQ(read(cut(*picture, 8, 8, kLineWidth, kLineHeight), *dictionary), "题目：乒乓球");
    EXPECT_EQ(sheetBrowserProcesses(), 0) << "nothing of the browser outlives the page";
}

TEST_F(BrowserDictionaryOnTheDesktop, AStopEndsTheBrowserAtOnceAndLeavesTheSavedDictionary) {
    const std::string program = browserProgram();
    ASSERT_FALSE(program.empty());
    const fs::path path = folder_ / "kept.txt";
    std::ofstream(path) << "before";

    BrowserDictionaryRequest request;
    request.browserProgram = program;
    request.family = kStyle.family;
    request.pixelSize = kStyle.pixelSize;
    request.colours = *plugin::ColourDescription::parse(kColours);  // every character: a long sheet
    std::atomic<bool> stop{false};
    std::string error;
    std::thread worker([&] { error = saveBrowserDictionary(request, path.string(), &stop); });
    // Until the browser runs, so that the stop meets it.
    for (int i = 0; i < 200 && sheetBrowserProcesses() == 0; ++i) std::this_thread::sleep_for(50ms);
    const int running = sheetBrowserProcesses();
    const auto raised = std::chrono::steady_clock::now();
    stop = true;
    worker.join();
    EXPECT_GT(running, 0) << "the browser was drawing when the stop came";
    EXPECT_LT(std::chrono::steady_clock::now() - raised, 20s) << "the console's close is not held";
    EXPECT_EQ(error, "stopped");
    std::ifstream in(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "before");
    int left = sheetBrowserProcesses();
    for (int i = 0; i < 100 && left > 0; ++i) {
        std::this_thread::sleep_for(50ms);
        left = sheetBrowserProcesses();
    }
    EXPECT_EQ(left, 0) << "every process the browser started is ended";
}

// A program named like a browser, planted by whoever may write a folder, running in a process
// that shows a window of class chromium; the window names the process as any X client may.
class PlantedBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        other_ = XOpenDisplay(nullptr);
        ASSERT_NE(other_, nullptr);
    }
    void TearDown() override {
        for (Window w : windows_) XDestroyWindow(other_, w);
        XCloseDisplay(other_);
        for (pid_t pid : processes_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        std::error_code ignored;
        for (const fs::path& folder : folders_) fs::remove_all(folder, ignored);
    }

    // A folder of the mode (chmod, past the umask) owned by the user, with a copy of sleep in
    // it named chromium, owned by the user too.
    fs::path plant(mode_t folderMode, uid_t owner) {
        char name[] = "/tmp/pictaro_planted_XXXXXX";
        if (!::mkdtemp(name)) return {};
        const fs::path folder = name;
        folders_.push_back(folder);
        const fs::path program = folder / "chromium";
        fs::copy_file("/bin/sleep", program);
        ::chmod(program.c_str(), 0755);
        ::chmod(folder.c_str(), folderMode);
        if (::chown(folder.c_str(), owner, owner) != 0 || ::chown(program.c_str(), owner, owner) != 0) return {};
        return program;
    }

    // Runs the program as the user; its process id once it runs the program, else -1.
    pid_t run(const fs::path& program, uid_t user) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (user != ::geteuid() && (::setgid(user) != 0 || ::setuid(user) != 0)) ::_exit(127);
            ::execl(program.c_str(), "chromium", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid < 0) return -1;
        processes_.push_back(pid);
        for (int i = 0; i < 250; ++i) {
            if (platform::processExecutable(static_cast<std::uint32_t>(pid)) == program.string()) return pid;
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    // A window of class chromium whose _NET_WM_PID names the process.
    platform::WindowHandle windowOf(pid_t pid) {
        Window w = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 10, 10, 0, 0, 0);
        XClassHint hint{const_cast<char*>("chromium"), const_cast<char*>("Chromium")};
        XSetClassHint(other_, w, &hint);
        const long id = pid;
        XChangeProperty(other_, w, XInternAtom(other_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
        XSync(other_, False);
        windows_.push_back(w);
        return static_cast<platform::WindowHandle>(w);
    }

    // The window names the planted program as the console's choice once took it: whatever
    // file of its process's was named like a browser.
    static void expectNamedAsOnce(platform::WindowHandle window, const fs::path& program) {
        const std::uint32_t pid = platform::windowProcessId(window);
        EXPECT_EQ(platform::processExecutable(pid), program.string());
        EXPECT_TRUE(isChromiumBrowser(platform::processExecutable(pid)));
    }

    Display* other_ = nullptr;
    std::vector<Window> windows_;
    std::vector<pid_t> processes_;
    std::vector<fs::path> folders_;
};

TEST_F(PlantedBrowser, InAFolderAnyoneCanWriteItIsNeverChosenNorFoundOnPath) {
    const fs::path planted = plant(01777, ::geteuid());
    ASSERT_FALSE(planted.empty());
    const pid_t pid = run(planted, ::geteuid());
    ASSERT_GT(pid, 0);
    const platform::WindowHandle window = windowOf(pid);
    expectNamedAsOnce(window, planted);

    // On PATH before everything else, it is still refused.
    const std::string pathBefore = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (planted.parent_path().string() + ":" + pathBefore).c_str(), 1);
    const InstalledBrowsers installed = findInstalledBrowsers(browserSearchFolders());
    ::setenv("PATH", pathBefore.c_str(), 1);
    EXPECT_EQ(std::find(installed.programs.begin(), installed.programs.end(), planted.string()), installed.programs.end());
    EXPECT_NE(std::find_if(installed.refused.begin(), installed.refused.end(),
                           [&](const std::string& r) { return r.rfind(planted.string() + ": ", 0) == 0; }),
              installed.refused.end());

    const WindowsBrowser shown = browserOfWindow(window);
    EXPECT_TRUE(shown.known) << "the process is the player's own";
    const std::string chosen = chooseBrowser(installed.programs, shown);
    ASSERT_FALSE(chosen.empty()) << "the system's Chromium";
    EXPECT_NE(chosen, planted.string());
    EXPECT_TRUE(trustedProgram(chosen));
}

TEST_F(PlantedBrowser, InAnotherUsersProcessItIsNeverChosen) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's process needs root";
    constexpr uid_t kNobody = 65534;
    const fs::path planted = plant(0755, kNobody);
    ASSERT_FALSE(planted.empty());
    const pid_t pid = run(planted, kNobody);
    ASSERT_GT(pid, 0);
    const platform::WindowHandle window = windowOf(pid);
    expectNamedAsOnce(window, planted);
    ASSERT_EQ(platform::processUserId(static_cast<std::uint32_t>(pid)), std::optional<std::uint32_t>(kNobody));

    const WindowsBrowser shown = browserOfWindow(window);
    EXPECT_FALSE(shown.known) << "another user's process tells nothing";
    // Even in a folder of the search: its owner is not the player.
    const InstalledBrowsers installed = findInstalledBrowsers({planted.parent_path(), "/usr/lib/chromium", "/usr/bin"});
    EXPECT_EQ(std::find(installed.programs.begin(), installed.programs.end(), planted.string()), installed.programs.end());
    const std::string chosen = chooseBrowser(installed.programs, shown);
    ASSERT_FALSE(chosen.empty()) << "the system's Chromium";
    EXPECT_NE(chosen, planted.string());
}

}  // namespace
}  // namespace console::question_reading
