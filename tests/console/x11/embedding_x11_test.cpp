// zorvex and Pictaro on a fresh Xvfb (under openbox when built with UNDER_WINDOW_MANAGER):
// "启动游戏" starts the console, which passes over another program's TForm1 window, sits at
// (0, 300) of the drawing tool's client area as its child, moves with it, is never framed as a
// window of its own, and ends with exit code 0 when the drawing tool's process is killed.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/backend.h"
#include "platform/windows.h"
#include "tests/console/x11/desktop_programs.h"
#include "tests/support/xvfb_display.h"

namespace consolex11 {
namespace {

using namespace std::chrono_literals;

class ConsoleEmbedding : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<testsupport::XvfbDisplay>(1920, 1080);
#ifdef UNDER_WINDOW_MANAGER
        windowManager_ = std::make_unique<RunningProgram>("/usr/bin/openbox", "/");
        std::this_thread::sleep_for(1s);
#endif
        platform::openBackend(platform::BackendKind::X11);
        becomeSubreaper();
        programs_ = std::make_unique<ProgramFolder>();
    }
    static void TearDownTestSuite() {
        programs_.reset();
        platform::closeBackend();
        windowManager_.reset();
        xvfb_.reset();
    }

    static inline std::unique_ptr<testsupport::XvfbDisplay> xvfb_;
    static inline std::unique_ptr<RunningProgram> windowManager_;
    static inline std::unique_ptr<ProgramFolder> programs_;
};

TEST_F(ConsoleEmbedding, StartedByTheDrawingToolItSitsInItsClientAreaMovesWithItAndEndsWithIt) {
    // Another program's TForm1 comes first in the desktop's order.
    const WindowHandle foreign = makeForeignTForm1(100, 100);
    ASSERT_NE(waitForWindow([&] { return platform::findTopLevelWindow("TForm1") == foreign ? foreign : 0; }), 0u);

    auto zorvex = std::make_unique<RunningProgram>(programs_->path() / "zorvex", programs_->path(),
                                                   std::map<std::string, std::string>{
                                                       {"XDG_CONFIG_HOME", (programs_->path() / "config").string()}});
    const WindowHandle tool = waitForWindow([&] {
        for (WindowHandle w = platform::findChildWindow(0, 0); w; w = platform::findChildWindow(0, w))
            if (w != foreign && platform::windowClassName(w) == "TForm1") return w;
        return WindowHandle{0};
    });
    ASSERT_NE(tool, 0u) << "zorvex did not come up";
#ifdef UNDER_WINDOW_MANAGER
    ASSERT_NE(waitForWindow([&] { return WindowHandle(placementOf(tool).hasWmState); }), 0u)
        << "the window manager frames the drawing tool";
#endif
    const WindowHandle clientArea = waitForWindow([&] { return clientAreaOf(tool); });
    ASSERT_NE(clientArea, 0u);
    std::this_thread::sleep_for(500ms);

    // "启动游戏" (Button5) in the question group.
    Placement area = placementOf(clientArea);
    xdotool({"mousemove", std::to_string(area.screenX + 8 + 40), std::to_string(area.screenY + 232 + 36 + 12)});
    xdotool({"click", "1"});

    const WindowHandle console = waitForWindow([&] { return findDescendant(clientArea, "TPictaroConsole"); });
    ASSERT_NE(console, 0u) << "the console did not join the drawing tool";
    EXPECT_EQ(findDescendant(foreign, "TPictaroConsole"), 0u);
    std::this_thread::sleep_for(500ms);
    Placement placed = placementOf(console);
    EXPECT_EQ(placed.parent, clientArea);
    EXPECT_EQ(placed.x, 0);
    EXPECT_EQ(placed.y, 300);
    EXPECT_EQ(placed.width, 440);
    EXPECT_EQ(placed.height, 252);
    EXPECT_EQ(placed.screenX, area.screenX);
    EXPECT_EQ(placed.screenY, area.screenY + 300);
    EXPECT_FALSE(placed.hasWmState) << "the console is never a window of its own for a window manager";
    EXPECT_EQ(platform::findTopLevelWindow("TPictaroConsole"), 0u);

    // It moves with the drawing tool and stays in its strip.
    xdotool({"windowmove", std::to_string(tool), "400", "120"});
    std::this_thread::sleep_for(700ms);
    area = placementOf(clientArea);
    placed = placementOf(console);
    EXPECT_EQ(placed.screenX, area.screenX);
    EXPECT_EQ(placed.screenY, area.screenY + 300);
    EXPECT_EQ(placed.width, 440);

    // Killing the drawing tool ends the console, with exit code 0, within a second.
    const pid_t consoleProcess = static_cast<pid_t>(platform::windowProcessId(console));
    ASSERT_GT(consoleProcess, 0);
    zorvex->kill(SIGKILL);
    const auto killedAt = std::chrono::steady_clock::now();
    EXPECT_TRUE(zorvex->waitExit(5s));
    const std::optional<int> status = waitOrphan(consoleProcess, 3s);
    const auto took = std::chrono::steady_clock::now() - killedAt;
    ASSERT_TRUE(status) << "the console outlived the drawing tool";
    EXPECT_EQ(*status, 0);
    EXPECT_LT(took, 1s);
}

TEST_F(ConsoleEmbedding, WithoutOurDrawingToolTheConsoleStaysAt0300OfTheScreen) {
    RunningProgram console(programs_->path() / "Pictaro", programs_->path(),
                           {{"XDG_CONFIG_HOME", (programs_->path() / "config").string()}});
    const WindowHandle window = waitForWindow([&] { return platform::findTopLevelWindow("TPictaroConsole"); });
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(700ms);
    const Placement placed = placementOf(window);
    EXPECT_EQ(placed.width, 440);
    EXPECT_EQ(placed.height, 252);
#ifndef UNDER_WINDOW_MANAGER
    EXPECT_EQ(placed.screenX, 0);
    EXPECT_EQ(placed.screenY, 300);
#endif
    console.kill(SIGTERM);
    EXPECT_TRUE(console.waitExit(5s));
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What Chromium and Qt WebEngine say for developers (the switch list among it) goes to the
// console's log; the terminal keeps the console's own lines.
TEST_F(ConsoleEmbedding, ChromiumsDiagnosticsGoToTheLogAndTheConsolesOwnLinesToTheTerminal) {
    const std::filesystem::path state = programs_->path() / "state";
    const std::filesystem::path terminal = programs_->path() / "terminal.txt";
    const std::filesystem::path log = state / "zorvex" / "Pictaro.log";
    RunningProgram console(programs_->path() / "Pictaro", programs_->path(),
                           {{"XDG_CONFIG_HOME", (programs_->path() / "config").string()},
                            {"XDG_STATE_HOME", state.string()},
                            {"ZORVEX_PAGE_ENGINE", "chromium"}},
                           terminal);
    ASSERT_NE(waitForWindow([&] { return platform::findTopLevelWindow("TPictaroConsole"); }), 0u);
    // Chromium starts a moment after the window; its switch list follows.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (fileText(log).find("qt.webenginecontext") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(1s);
    console.kill(SIGTERM);
    EXPECT_TRUE(console.waitExit(10s));

    const std::string logged = fileText(log);
    const std::string shown = fileText(terminal);
    EXPECT_NE(logged.find("qt.webenginecontext"), std::string::npos) << logged;
    EXPECT_EQ(shown.find("qt.webengine"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Sandboxing disabled"), std::string::npos) << shown;
    // Chromium's own lines begin "[pid:thread:time:LEVEL:file(line)]".
    EXPECT_EQ(("\n" + shown).find("\n["), std::string::npos) << shown;
    EXPECT_NE(shown.find("setting page_engine: \"chromium\" is neither web nor static; web is used"),
              std::string::npos)
        << shown;
    std::filesystem::remove_all(state);
}

// A log that is a link (another program's, or one planted to make the console cut a file) is
// neither truncated nor written through: the console's diagnostics then stay on the terminal.
TEST_F(ConsoleEmbedding, ALogThatIsALinkLeavesItsTargetAlone) {
    const std::filesystem::path state = programs_->path() / "linked-state";
    const std::filesystem::path precious = programs_->path() / "precious.txt";
    std::filesystem::create_directories(state / "zorvex");
    std::ofstream(precious) << "the player's own file\n";
    std::filesystem::create_symlink(precious, state / "zorvex" / "Pictaro.log");
    RunningProgram console(programs_->path() / "Pictaro", programs_->path(),
                           {{"XDG_CONFIG_HOME", (programs_->path() / "config").string()},
                            {"XDG_STATE_HOME", state.string()}},
                           programs_->path() / "linked-terminal.txt");
    ASSERT_NE(waitForWindow([&] { return platform::findTopLevelWindow("TPictaroConsole"); }), 0u);
    std::this_thread::sleep_for(3s);  // Chromium's first lines
    console.kill(SIGTERM);
    EXPECT_TRUE(console.waitExit(10s));
    EXPECT_EQ(fileText(precious), "the player's own file\n");
    EXPECT_TRUE(std::filesystem::is_symlink(state / "zorvex" / "Pictaro.log"));
    std::filesystem::remove_all(state);
}

}  // namespace
}  // namespace consolex11
