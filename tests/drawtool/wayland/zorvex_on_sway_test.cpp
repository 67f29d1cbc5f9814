// zorvex on a Wayland desktop: a headless sway with XWayland, its session bus, PipeWire and
// desktop portals, all started by the test. zorvex and the test game run under XWayland, where
// the root window cannot be read; a native Wayland window stands for a browser that runs on
// Wayland. Keys and the pointer reach XWayland through xdotool, with zorvex given the focus by
// sway, as a player's click would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "common/bmp.h"
#include "common/text936.h"
#include "console/question_reading/plugin_calls.h"
#include "console/question_reading/game_rules.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/session.h"
#include "platform/window_pixels.h"
#include "platform/window_placement.h"
#include "platform/windows.h"
#include "tests/support/canvas_client.h"
#include "tests/support/game_client.h"
#include "tests/support/sway_session.h"
#include "tests/support/xvfb_display.h"
#include "tests/support/zorvex_process.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xlib.h>

#include "x11/x11_connection.h"

namespace zorvexsway {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testsupport::ZorvexProcess;

// The native Wayland window: a red rectangle where no X window is.
constexpr int kNativeLeft = 100, kNativeTop = 600, kNativeWidth = 400, kNativeHeight = 300;
// Three places must agree on this id: the placement rule in the sway configuration, the argument
// the window is started with, and the searches for it in sway's tree and focus command.
constexpr const char* kNativeAppId = "zorvex-wayland-window";
constexpr common::Colour kNativeColour = 0x0000FF;  // red, as 0x00BBGGRR

// The condition is asked before the clock, so one that already holds returns at once and each call
// asks at least once. The limit is only looked at between polls, so a slow condition can run past
// it.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (const auto end = std::chrono::steady_clock::now() + limit; !done();) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A failed ASSERT leaves only this helper, not the test that called it; a test that must stop
// there wraps the call in ASSERT_NO_FATAL_FAILURE.
void xdotool(std::initializer_list<std::string> args) { ASSERT_EQ(testsupport::runProgram("xdotool", args), 0); }

// A file that cannot be opened reads as empty text, so a log not yet written simply contains none
// of the words searched for.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The screen position of a window's inside.
platform::Point screenOrigin(platform::WindowHandle window) {
    Display* d = platform::x11::display();
    Window child = 0;
    int x = 0, y = 0;
    // Translating the window's own (0, 0) into root coordinates gives its place on the screen even
    // when it is nested inside a frame or another parent.
    XTranslateCoordinates(d, static_cast<Window>(window), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y};
}

// The handle is tested first, so 0 from a failed window search is never passed to X. IsViewable
// also requires every ancestor to be mapped, which a mapped window alone does not guarantee.
bool viewable(platform::WindowHandle window) {
    XWindowAttributes attributes{};
    return window && XGetWindowAttributes(platform::x11::display(), static_cast<Window>(window), &attributes) &&
           attributes.map_state == IsViewable;
}

// One sway session and one X backend serve the whole suite, as starting them is slow; the folder,
// the zorvex process and the native window belong to a single test.
class ZorvexOnSway : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::SwayOptions options;
        // The rules are part of the configuration sway starts with, so they are in force before
        // the first window appears.
        options.configLines = {
            "default_border none",
            "default_floating_border none",
            // The README's rule for a player's sway: zorvex where it belongs.
            "for_window [class=\"TForm1\"] floating enable, move absolute position 1235 0",
            "for_window [class=\"TForm2\"] floating enable, move absolute position 0 0",
            std::string("for_window [app_id=\"") + kNativeAppId + "\"] floating enable, resize set " +
                std::to_string(kNativeWidth) + " " + std::to_string(kNativeHeight) + ", move absolute position " +
                std::to_string(kNativeLeft) + " " + std::to_string(kNativeTop),
        };
        // Only SwayUnavailable turns into a skip: sway_ stays null, the backend is not opened, and
        // SetUp gives the reason for each test.
        try {
            sway_ = std::make_unique<testsupport::SwaySession>(options);
        } catch (const testsupport::SwayUnavailable& why) {
            skipReason_ = why.what();
            return;
        }
        // The environment has to be exported before the backend opens, because an X client finds
        // its display there. Programs started later inherit it too.
        sway_->exportEnvironment();
        platform::openBackend(platform::BackendKind::X11);
    }
    static void TearDownTestSuite() {
        // The X connection is closed while its server still runs, and only if SetUpTestSuite got
        // as far as opening it.
        if (sway_) platform::closeBackend();
        sway_.reset();
    }

    void SetUp() override {
        if (!sway_) GTEST_SKIP() << "no sway on this machine: " << skipReason_;
        // Process id and test name together keep runs at the same time, and the tests of one run,
        // out of each other's folders.
        folder_ = fs::temp_directory_path() / ("zorvex_sway_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        common::Picture stripes(60, 40);
        // Every fourth column is black, from 0 to 56: 15 lines, each one pixel wide, on white.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) stripes.setPixel(x, y, x % 4 ? 0xFFFFFF : 0x000000);
        common::writeBmpFile((folder_ / "timu.bmp").string(), stripes);
    }
    void TearDown() override {
        // The process goes before the folder, since its log lies in there.
        zorvex_.reset();
        fs::remove_all(folder_);
    }

    void startZorvex() {
        // The log path given here is the one log() reads, so each test sees only the lines of its
        // own zorvex.
        zorvex_ = std::make_unique<ZorvexProcess>(folder_, folder_ / "zorvex.log");
        focusZorvex();
    }
    std::string log() const { return readFile(folder_ / "zorvex.log"); }
    // The whole log is read again on each poll. It is searched from the start, so a text written
    // before the call counts as well.
    bool logSays(const std::string& text, std::chrono::milliseconds limit = 5s) const {
        return waitFor([&] { return log().find(text) != std::string::npos; }, limit);
    }
    // The keyboard goes to the window sway focuses: zorvex's, so that XWayland gets the keys.
    void focusZorvex() const {
        ASSERT_EQ(sway_->command("[class=\"TForm1\"] focus"), 0);
        // The command returning does not mean that the focus has reached XWayland; keys sent too
        // early would go elsewhere.
        std::this_thread::sleep_for(300ms);
    }

    // The picture: 转入图片 (Button4) takes timu.bmp.
    void loadPicture() const {
        const platform::WindowHandle area = platform::clientAreaOf(zorvex_->window());
        ASSERT_NE(area, 0u);
        const platform::Point client = screenOrigin(area);
        // The point is 344 right and 280 down from the client area's corner; with that corner at
        // (1235, 0) the pointer goes to (1579, 280). Starting from the client area keeps it right
        // wherever the window stands.
        xdotool({"mousemove", std::to_string(client.x + 272 + 72), std::to_string(client.y + 232 + 36 + 12)});
        xdotool({"click", "1"});
        // The click is handled in the other process and nothing is waited for here, so the pause
        // leaves time for the picture to load.
        std::this_thread::sleep_for(500ms);
    }

    // The native window, placed by its rule; ends with the test.
    void showNativeWindow() {
        native_ = sway_->start({std::string(ZORVEX_BIN_DIR) + "/wayland_window", kNativeAppId, "#ff0000"}, {},
                               folder_ / "wayland_window.log");
        // The window is there once its id turns up in sway's tree; if it never does, the client's
        // own log is printed.
        ASSERT_TRUE(waitFor([&] { return sway_->query("get_tree").find(kNativeAppId) != std::string::npos; }, 10s))
            << readFile(folder_ / "wayland_window.log");
        std::this_thread::sleep_for(500ms);
    }
    void closeNativeWindow() {
        // The test for a positive id matters: kill with -1 would signal every process this user
        // may signal. Setting native_ back to -1 makes a second call do nothing.
        if (native_ > 0) ::kill(native_, SIGTERM);
        native_ = -1;
    }

    static inline std::unique_ptr<testsupport::SwaySession> sway_;
    static inline std::string skipReason_;
    fs::path folder_;
    std::unique_ptr<ZorvexProcess> zorvex_;
    pid_t native_ = -1;
};

TEST_F(ZorvexOnSway, StartsUnderXWaylandWhereItsRulePlacesItAndSaysWhatWorksThere) {
    const platform::DesktopSession session = platform::desktopSession();
    EXPECT_TRUE(session.wayland);
    EXPECT_TRUE(session.xwayland);
    EXPECT_FALSE(session.screenReadable) << "rootless XWayland keeps no image of the root window";

    startZorvex();
    EXPECT_TRUE(logSays("Wayland 会话")) << log();
    // This text is not waited for, so it has to be in the log by the time the first one has been
    // seen.
    EXPECT_NE(log().find("--ozone-platform=x11"), std::string::npos) << log();
    // The rule moves the window only after it appears, hence the polling; 1235 is the x from the
    // rule for TForm1.
    EXPECT_TRUE(waitFor([&] { return screenOrigin(zorvex_->window()).x == 1235; }, 5s))
        << "at " << screenOrigin(zorvex_->window()).x << "," << screenOrigin(zorvex_->window()).y;
}

// Object 0 reads the question word and object 1 looks for the give-up picture. Both are bound to
// the game's window itself, since the root window has no image to read here.
TEST_F(ZorvexOnSway, RecognitionAndTheGiveUpTestReadTheBoundGameWindow) {
    namespace reading = console::question_reading;
    const fs::path bin(ZORVEX_BIN_DIR);
    ASSERT_TRUE(fs::exists(bin / "KEplugin.so"));
    testsupport::GameWindow game({{"x", "20"}, {"y", "100"}, {"word", "苹果"},
                                  {"giveup", (bin / reading::kDataFolderName / reading::kGiveUpPicture).string()}});
    reading::PluginLoad load = reading::CreatePluginObjects(bin.string());
    ASSERT_EQ(load.problem, "");
    ASSERT_EQ(reading::ConfigurePluginObjects(load.objects, bin.string()), "");
    reading::BindGameWindow(load.objects[0], static_cast<std::int64_t>(game.drawn()));
    reading::BindGameWindow(load.objects[1], static_cast<std::int64_t>(game.drawn()));

    // Both lambdas read the window anew on each call, so the same call before and after a change
    // shows that the change was seen. The word comes back in code page 936 and is compared as
    // UTF-8.
    const auto word = [&] {
        return common::cp936ToUtf8(reading::QuestionWordOf(
            reading::ReadQuestionArea(load.objects[0], reading::QuestionArea(reading::Edition::Web))));
    };
    const auto giveUpShows = [&] {
        return reading::GiveUpButtonShows(load.objects[1], reading::GiveUpArea(reading::Edition::Web));
    };
    EXPECT_EQ(word(), "苹果");
    EXPECT_FALSE(giveUpShows());
    game.showGiveUp(true);
    EXPECT_TRUE(giveUpShows());
    game.setWord("月亮");
    EXPECT_EQ(word(), "月亮");

    // Another X window over the question line reads as that window, as the screen shows it.
    const reading::GameArea question = reading::QuestionArea(reading::Edition::Web);
    Display* d = platform::x11::display();
    XSetWindowAttributes attributes{};
    // With override_redirect the window manager leaves the window alone, so it stays exactly over
    // the question line.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    // The cover reaches 10 pixels past the area on each side, hence 20 more in width and height:
    // an area 200 wide gets a cover of 220.
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), game.left() + question.x1 - 10,
                                       game.top() + question.y1 - 10, question.x2 - question.x1 + 20,
                                       question.y2 - question.y1 + 20, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, cover);
    XSync(d, False);
    // XSync only proves that the server has handled the requests, not that the picture read has
    // changed, so the result is polled.
    EXPECT_TRUE(waitFor([&] { return word().empty(); }, 3s)) << "covered, it still reads " << word();
    XDestroyWindow(d, cover);
    XSync(d, False);
    EXPECT_TRUE(waitFor([&] { return word() == "月亮"; }, 3s)) << word();

    // Unbinding comes first, while the objects still exist.
    reading::UnbindGameWindow(load.objects);
    reading::ReleasePluginObjects(load.objects);
}

TEST_F(ZorvexOnSway, ScreenCutTakesTheScreenFromTheDesktopPortalNativeWindowsIncluded) {
    showNativeWindow();
    startZorvex();
    xdotool({"key", "F6"});
    // The handle is kept outside the condition because the pixel check further down needs the
    // window found by the last poll.
    platform::WindowHandle overlay = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            overlay = platform::findTopLevelWindow("TForm2");
            return viewable(overlay);
        },
        20s))
        << log();
    EXPECT_EQ(log().find("截图失败"), std::string::npos) << log();
    // The frozen screen shows the native window, which no X request can read.
    common::Picture frozen;
    // The middle of the native window is (300, 750), far from its edges, so a small shift in
    // placement does not matter.
    const int x = kNativeLeft + kNativeWidth / 2, y = kNativeTop + kNativeHeight / 2;
    ASSERT_TRUE(waitFor(
        [&] {
            // The read takes coordinates inside the overlay, so its screen position is subtracted:
            // for an overlay at (0, 0) the rectangle runs from (300, 750) to (301, 751). The pixel
            // is looked at only if the read succeeded.
            const platform::Point at = screenOrigin(overlay);
            return platform::readWindowPixels(overlay, x - at.x, y - at.y, x - at.x + 1, y - at.y + 1, frozen) &&
                   frozen.pixel(0, 0) == kNativeColour;
        },
        5s))
        << std::hex << (frozen.width() ? frozen.pixel(0, 0) : 0);
    xdotool({"key", "Escape"});
    closeNativeWindow();
}

TEST_F(ZorvexOnSway, ScreenCutWithoutAScreenshotServiceSaysSoInItsOwnWords) {
    // No session bus to ask: zorvex started with an address where none listens.
    const std::string bus = sway_->environment().at("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder_ / "no-bus").string()).c_str(), 1);
    // The child takes its environment at the start, so the false bus address is needed only around
    // this call. It is put back right after, for the tests that follow.
    startZorvex();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    xdotool({"key", "F6"});
    EXPECT_TRUE(logSays("截图失败：X 服务器不提供屏幕图像", 10s)) << log();
    // Asked only after the failure is in the log; earlier, a missing overlay could just mean that
    // zorvex was still busy.
    EXPECT_FALSE(viewable(platform::findTopLevelWindow("TForm2")));
}

TEST_F(ZorvexOnSway, F4OverANativeWaylandWindowSaysItCannotReachItAndDrawsNothing) {
    showNativeWindow();
    startZorvex();
    // Without the wrapper a failed check inside loadPicture would return from the helper only, and
    // F4 would be tried with no picture loaded.
    ASSERT_NO_FATAL_FAILURE(loadPicture());

    const platform::Point start{kNativeLeft + kNativeWidth / 2, kNativeTop + kNativeHeight / 2};
    xdotool({"mousemove", std::to_string(start.x), std::to_string(start.y)});
    // The precondition of the test: the pointer is over something the desktop shows but X does not
    // know of.
    ASSERT_EQ(platform::windowUnderPointer(), 0u) << "no X window lies under the native one";
    xdotool({"key", "F4"});
    EXPECT_TRUE(logSays("无法画到鼠标所在的窗口")) << log();
    EXPECT_NE(log().find("MOZ_ENABLE_WAYLAND=0"), std::string::npos) << log();
    // That nothing was drawn can only be seen after giving a drawing time to begin; the log and
    // the pointer are checked after this second.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(log().find("图画已经画完"), std::string::npos) << log();
    EXPECT_EQ(log().find("开始画第"), std::string::npos) << log();
    EXPECT_EQ(platform::cursorPosition(), start) << "the pointer stayed where the player left it";
    closeNativeWindow();
}

TEST_F(ZorvexOnSway, SentF4DrawsIntoAnXCanvasWhileANativeWindowHasTheFocus) {
    showNativeWindow();
    startZorvex();
    testsupport::CanvasWindow canvas(700, 300, 200, 150);
    ASSERT_NO_FATAL_FAILURE(loadPicture());

    // The keyboard is the native window's: no X client sees the player's keys, so the desktop's
    // own shortcut hands F4 over.
    ASSERT_EQ(sway_->command(std::string("[app_id=\"") + kNativeAppId + "\"] focus"), 0);
    xdotool({"mousemove", std::to_string(canvas.left() + 20), std::to_string(canvas.top() + 20)});
    // This is a second, short-lived process that passes the key on; the drawing is done by the
    // zorvex started above, and its log reports the end.
    ASSERT_EQ(testsupport::runProgram(std::string(ZORVEX_BIN_DIR) + "/zorvex", {"--send", "F4"}), 0) << log();
    EXPECT_TRUE(logSays("图画已经画完", 20s)) << log();
    // The canvas is read only after the log says the drawing is finished, so a half-drawn picture
    // is not judged.
    const common::Picture drawn = canvas.picture();
    long black = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) black += drawn.pixel(x, y) == 0x000000;
    EXPECT_GT(black, 0) << "the drawing reached the X canvas";
    closeNativeWindow();
}

}  // namespace
}  // namespace zorvexsway
