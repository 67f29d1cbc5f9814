// zorvex on a player's desktop: under a window manager (openbox) on Xvfb, with the built program
// driven by xdotool. Where its frame sits, stays-on-top switched on the window itself, a scaled
// screen, a screen that changes size, a second copy, and the button never left held when the
// program ends, is stopped, is ended by the console's end request, or meets a bad speed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/bmp.h"
#include "platform/backend.h"
#include "platform/processes.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_display.h"
#include "tests/support/zorvex_process.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xatom.h>

#include "x11/x11_connection.h"

namespace zorvexdesktop {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testsupport::ZorvexProcess;

void xdotool(std::initializer_list<std::string> args) { ASSERT_EQ(testsupport::runProgram("xdotool", args), 0); }

Display* display() { return platform::x11::display(); }

struct Point {
    int x = 0, y = 0;
};

// The window's client origin on the screen.
Point clientOrigin(Window window) {
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(display(), window, DefaultRootWindow(display()), 0, 0, &x, &y, &child);
    return {x, y};
}

// left, right, top, bottom of the frame the window manager put around the window.
std::array<long, 4> frameExtents(Window window) {
    std::array<long, 4> extents{};
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display(), window, XInternAtom(display(), "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        items == 4 && data) {
        const auto* values = reinterpret_cast<const long*>(data);
        for (int i = 0; i < 4; ++i) extents[i] = values[i];
    }
    if (data) XFree(data);
    return extents;
}

Point frameOrigin(Window window) {
    const Point client = clientOrigin(window);
    const auto extents = frameExtents(window);
    return {client.x - static_cast<int>(extents[0]), client.y - static_cast<int>(extents[2])};
}

bool hasState(Window window, const char* stateName) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    const Atom wanted = XInternAtom(display(), stateName, False);
    if (XGetWindowProperty(display(), window, XInternAtom(display(), "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &items, &after, &data) == Success &&
        data) {
        const auto* atoms = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < items; ++i) found = found || static_cast<Atom>(atoms[i]) == wanted;
    }
    if (data) XFree(data);
    return found;
}

// The client area: the native child below the menu bar.
Window clientArea(Window window) {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window area = 0;
    if (XQueryTree(display(), window, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display(), children[i], &a) && a.height > 400) area = children[i];
        }
        if (children) XFree(children);
    }
    return area;
}

Window parentOf(Window window) {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display(), window, &rootReturn, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return parent;
}

int rootWidth() {
    Window rootReturn = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display(), DefaultRootWindow(display()), &rootReturn, &x, &y, &width, &height, &border, &depth);
    return static_cast<int>(width);
}

bool buttonOneHeld() {
    Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display(), DefaultRootWindow(display()), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & Button1Mask) != 0;
}

// The state letter of /proc/<pid>/stat ('T' while stopped); 0 when there is no such process.
char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// zorvex's error box: a window of its process titled with the program's name.
bool errorBoxShown(pid_t pid, Window mainWindow) {
    for (platform::WindowHandle w = platform::findChildWindow(0, 0); w; w = platform::findChildWindow(0, w))
        if (w != mainWindow && platform::windowProcessId(w) == static_cast<std::uint32_t>(pid) &&
            platform::windowTitle(w) == "zorvex")
            return true;
    return false;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Upright one-pixel lines, one stroke each: at 40 ms a pixel a stroke takes 4 s, the whole
// drawing minutes.
common::Picture stripes() {
    common::Picture picture(240, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 240; ++x) picture.setPixel(x, y, x % 2 ? 0xFFFFFF : 0x000000);
    return picture;
}

class ZorvexOnADesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<testsupport::XvfbDisplay>(1920, 1080);
        platform::openBackend(platform::BackendKind::X11);
        windowManager_ = std::make_unique<testsupport::WindowManager>();
    }
    static void TearDownTestSuite() {
        windowManager_.reset();
        platform::closeBackend();
        xvfb_.reset();
    }
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zorvex_desktop_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        common::writeBmpFile((folder_ / "timu.bmp").string(), stripes());
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A click at a point of the window's client area (its menu bar included).
    static void clickInWindow(Window window, int x, int y) {
        const Point origin = clientOrigin(window);
        xdotool({"mousemove", std::to_string(origin.x + x), std::to_string(origin.y + y)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(300ms);
    }
    // A click at a point of the client area below the menu bar, where the controls' places count.
    static void clickInClientArea(Window window, int x, int y) {
        XWindowAttributes area;
        ASSERT_TRUE(XGetWindowAttributes(display(), clientArea(window), &area));
        clickInWindow(window, x, area.y + y);
    }
    // 设置 is the second menu; 开启置顶 its first item, 取消置顶 its second.
    static void chooseTopmostItem(Window window, bool on) {
        clickInWindow(window, 15, 10);  // opens 文件
        xdotool({"key", "Right"});
        std::this_thread::sleep_for(200ms);
        if (!on) xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        std::this_thread::sleep_for(500ms);
    }
    static void setSpeed(Window window, const std::string& milliseconds) {
        clickInClientArea(window, 368 + 20, 184 + 12 + 8);
        xdotool({"key", "ctrl+a"});
        if (milliseconds.empty())
            xdotool({"key", "BackSpace"});
        else
            xdotool({"type", milliseconds});
    }
    static void clickButton4(Window window) { clickInClientArea(window, 272 + 72, 232 + 36 + 12); }
    static void clickButton1(Window window) { clickInClientArea(window, 96 + 52, 232 + 36 + 12); }

    // Starts a slow drawing of the stripes at (300, 300) and waits until its button is down.
    static void startSlowDrawing(Window window) {
        setSpeed(window, "40");
        clickButton4(window);
        xdotool({"mousemove", "300", "300"});
        xdotool({"key", "F4"});
        ASSERT_TRUE(waitFor(buttonOneHeld, 10s)) << "the drawing did not start";
    }

    // F6 in the window, then a drag of w x h from (x, y); Button1 saves the region as timu.bmp.
    common::Picture screenCut(Window window, int x, int y, int w, int h) {
        clickInClientArea(window, 100, 400);
        xdotool({"key", "F6"});
        std::this_thread::sleep_for(1500ms);
        xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        xdotool({"mousedown", "1"});
        xdotool({"mousemove", std::to_string(x + w / 2), std::to_string(y + h / 2)});
        xdotool({"mousemove", std::to_string(x + w), std::to_string(y + h)});
        xdotool({"mouseup", "1"});
        std::this_thread::sleep_for(700ms);
        clickButton1(window);
        return common::readBmpFile((folder_ / "timu.bmp").string());
    }

    static inline std::unique_ptr<testsupport::XvfbDisplay> xvfb_;
    static inline std::unique_ptr<testsupport::WindowManager> windowManager_;
    fs::path folder_;
};

TEST_F(ZorvexOnADesktop, TheOuterFrameSitsAtTheTopRightWithItsTitleBarOnScreen) {
    ZorvexProcess zorvex(folder_);
    const auto extents = frameExtents(zorvex.window());
    ASSERT_GT(extents[2], 0) << "openbox puts a title bar above the window";
    const Point frame = frameOrigin(zorvex.window());
    EXPECT_EQ(frame.x, 1235);
    EXPECT_EQ(frame.y, 0);
}

TEST_F(ZorvexOnADesktop, StaysOnTopSwitchesOnTheWindowItselfKeepingItsChildrenAndLog) {
    ZorvexProcess zorvex(folder_);
    const Window window = zorvex.window();
    const Window area = clientArea(window);
    ASSERT_NE(area, 0u);
    // A console-like child in the client area's strip at (0, 300).
    const Window child = XCreateSimpleWindow(display(), area, 0, 300, 440, 252, 0, 0, 0xFFFFFF);
    XMapWindow(display(), child);
    XSync(display(), False);
    EXPECT_TRUE(hasState(window, "_NET_WM_STATE_ABOVE"));

    chooseTopmostItem(window, false);
    EXPECT_TRUE(waitFor([&] { return !hasState(window, "_NET_WM_STATE_ABOVE"); }, 3s)) << "取消置顶";
    chooseTopmostItem(window, true);
    EXPECT_TRUE(waitFor([&] { return hasState(window, "_NET_WM_STATE_ABOVE"); }, 3s)) << "开启置顶";

    EXPECT_EQ(platform::windowClassName(window), "TForm1") << "the same window, still the tool's";
    EXPECT_EQ(platform::findTopLevelWindow("TForm1"), window);
    EXPECT_EQ(parentOf(child), area) << "the embedded child survives";

    // The log still repaints: F2 while idle, then F4 logs the closing line of an empty drawing.
    clickButton4(window);
    const Point origin = clientOrigin(window);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display(), area, &a));
    auto memo = [&] {
        const common::Picture screen = platform::captureScreen();
        common::Picture part(177 - 20, 185);
        for (int y = 0; y < 185; ++y)
            for (int x = 0; x < 177 - 20; ++x) part.setPixel(x, y, screen.pixel(origin.x + 248 + x, origin.y + a.y + y));
        return part;
    };
    const common::Picture before = memo();
    xdotool({"mousemove", "300", "300"});
    xdotool({"key", "F2"});
    xdotool({"key", "F4"});
    EXPECT_TRUE(waitFor([&] { return memo() != before; }, 3s)) << "Memo1 shows the new line";
}

TEST_F(ZorvexOnADesktop, OnAScaledScreenSizesStayInScreenPixels) {
    Display* d = display();
    const std::string resources = "Xft.dpi:\t192\n";
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(d, False);
    struct Restore {
        ~Restore() {
            XDeleteProperty(display(), DefaultRootWindow(display()), XA_RESOURCE_MANAGER);
            XSync(display(), False);
        }
    } restore;
    ZorvexProcess zorvex(folder_);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, zorvex.window(), &a));
    EXPECT_EQ(a.width, 446);
    EXPECT_EQ(a.height, 627);
    const common::Picture cut = screenCut(zorvex.window(), 200, 300, 200, 160);
    EXPECT_EQ(cut.width(), 200);
    EXPECT_EQ(cut.height(), 160);
}

TEST_F(ZorvexOnADesktop, AfterTheScreenShrinksTheScreenCutTakesTheNewScreen) {
    ZorvexProcess zorvex(folder_);
    testsupport::runProgram("xrandr", {"--fb", "1280x720"});
    struct Restore {
        ~Restore() { testsupport::runProgram("xrandr", {"--fb", "1920x1080"}); }
    } restore;
    ASSERT_TRUE(waitFor([] { return rootWidth() == 1280; }, 3s));
    // The window follows onto the smaller screen, whole.
    EXPECT_TRUE(waitFor([&] { return frameOrigin(zorvex.window()).x + 446 <= 1280; }, 3s));
    const common::Picture cut = screenCut(zorvex.window(), 100, 100, 120, 90);
    EXPECT_TRUE(zorvex.running()) << "the screen cut ended the program";
    EXPECT_EQ(cut.width(), 120);
    EXPECT_EQ(cut.height(), 90);
}

bool viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display(), window, &attributes) && attributes.map_state == IsViewable;
}

int zorvex(std::initializer_list<std::string> args) {
    return testsupport::runProgram(std::string(ZORVEX_BIN_DIR) + "/zorvex", args);
}

TEST_F(ZorvexOnADesktop, ASecondStartBringsTheFirstForwardAndEnds) {
    ZorvexProcess first(folder_);
    XIconifyWindow(display(), first.window(), DefaultScreen(display()));
    XSync(display(), False);
    ASSERT_TRUE(waitFor([&] { return !viewable(first.window()); }, 5s)) << "the window manager did not minimise it";
    EXPECT_EQ(zorvex({}), 0);
    EXPECT_TRUE(waitFor([&] { return viewable(first.window()); }, 5s)) << "the first window stayed hidden";
    EXPECT_TRUE(first.running());
}

TEST_F(ZorvexOnADesktop, AFirstCopyThatDiedNeverBlocksTheNext) {
    auto first = std::make_unique<ZorvexProcess>(folder_);
    first->signal(SIGKILL);
    ASSERT_TRUE(first->waitForExit(10s));
    first.reset();
    ZorvexProcess second(folder_);  // throws when its window does not come up
    // The hotkeys are the second copy's: its drawing presses the button.
    startSlowDrawing(second.window());
    xdotool({"key", "F2"});
}

TEST_F(ZorvexOnADesktop, SendHandsAHotkeyToTheRunningCopyAndSaysWhenItCannot) {
    EXPECT_EQ(zorvex({"--send", "F4"}), 1) << "no zorvex runs";
    ZorvexProcess running(folder_);
    EXPECT_EQ(zorvex({"--send", "F13x"}), 2) << "no key of that name";
    EXPECT_EQ(zorvex({"--send", "F9"}), 2) << "a key that is no hotkey";
    setSpeed(running.window(), "40");
    clickButton4(running.window());
    xdotool({"mousemove", "300", "300"});
    ASSERT_EQ(zorvex({"--send", "F4"}), 0);
    EXPECT_TRUE(waitFor(buttonOneHeld, 10s)) << "the sent F4 did not start a drawing";
    EXPECT_EQ(zorvex({"--send", "f2"}), 0);
    EXPECT_TRUE(waitFor([] { return !buttonOneHeld(); }, 10s)) << "the sent F2 did not stop it";
}

// A layout switch while zorvex runs: two keys swap their symbols, one xmodmap call after the
// other (so that for a moment the first symbol has no key); swapped back when it ends.
class KeySwap {
public:
    KeySwap(const char* first, const char* second)
        : first_(first), second_(second), firstCode_(XKeysymToKeycode(display(), XStringToKeysym(first))),
          secondCode_(XKeysymToKeycode(display(), XStringToKeysym(second))) {
        remap(firstCode_, second_);
        remap(secondCode_, first_);
    }
    ~KeySwap() {
        remap(firstCode_, first_);
        remap(secondCode_, second_);
    }

private:
    static void remap(KeyCode code, const char* symbol) {
        EXPECT_EQ(testsupport::runProgram("xmodmap", {"-e", "keycode " + std::to_string(code) + " = " + symbol}), 0);
    }
    const char* first_;
    const char* second_;
    KeyCode firstCode_;
    KeyCode secondCode_;
};

TEST_F(ZorvexOnADesktop, F4KeepsWorkingAfterTheKeyboardMapChanges) {
    ZorvexProcess running(folder_);
    KeySwap swap("F4", "F9");  // F4 is now on another key, where F9 was
    std::this_thread::sleep_for(500ms);
    startSlowDrawing(running.window());
    xdotool({"key", "F2"});
}

class EndingSignal : public ZorvexOnADesktop, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, ReleasesTheHeldButtonFirst) {
    ZorvexProcess zorvex(folder_);
    startSlowDrawing(zorvex.window());
    zorvex.signal(GetParam());
    ASSERT_TRUE(zorvex.waitForExit(10s));
    EXPECT_FALSE(buttonOneHeld());
}

INSTANTIATE_TEST_SUITE_P(ZorvexOnADesktop, EndingSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             switch (info.param) {
                                 case SIGTERM: return std::string("SIGTERM");
                                 case SIGINT: return std::string("SIGINT");
                                 case SIGHUP: return std::string("SIGHUP");
                                 default: return std::string("SIGQUIT");
                             }
                         });

TEST_F(ZorvexOnADesktop, StoppedTheButtonIsUpAndContinuedTheDrawingCarriesOn) {
    ZorvexProcess zorvex(folder_);
    startSlowDrawing(zorvex.window());
    zorvex.signal(SIGTSTP);
    ASSERT_TRUE(waitFor([&] { return processState(zorvex.pid()) == 'T'; }, 10s)) << "zorvex did not stop";
    EXPECT_FALSE(buttonOneHeld()) << "stopped with the button held";
    zorvex.signal(SIGCONT);
    EXPECT_TRUE(waitFor(buttonOneHeld, 10s)) << "the stroke did not carry on";
    EXPECT_TRUE(zorvex.running());
    xdotool({"key", "F2"});
}

TEST_F(ZorvexOnADesktop, TheConsolesEndRequestLetsTheProgramReleaseTheButton) {
    ZorvexProcess zorvex(folder_);
    startSlowDrawing(zorvex.window());
    EXPECT_TRUE(platform::endProcess(static_cast<std::uint32_t>(zorvex.pid())));
    ASSERT_TRUE(zorvex.waitForExit(10s));
    EXPECT_FALSE(buttonOneHeld());
}

// F3, the speed field mistyped or emptied while paused, F3 again: the error box says so, and the
// button stays up behind it.
class BadSpeedOnResume : public ZorvexOnADesktop, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadSpeedOnResume, IsReportedWithTheButtonUp) {
    ZorvexProcess zorvex(folder_);
    startSlowDrawing(zorvex.window());
    xdotool({"key", "F3"});
    ASSERT_TRUE(waitFor([] { return !buttonOneHeld(); }, 10s)) << "F3 did not pause the drawing";
    setSpeed(zorvex.window(), GetParam());
    xdotool({"key", "F3"});
    ASSERT_TRUE(waitFor([&] { return errorBoxShown(zorvex.pid(), zorvex.window()); }, 10s))
        << "no error box for the speed";
    EXPECT_FALSE(buttonOneHeld());
}

INSTANTIATE_TEST_SUITE_P(ZorvexOnADesktop, BadSpeedOnResume, ::testing::Values("x", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? "Letter" : "Empty");
                         });

TEST_F(ZorvexOnADesktop, ClosingTheWindowDuringADrawingEndsTheDrawingAndTheProgram) {
    ZorvexProcess zorvex(folder_);
    startSlowDrawing(zorvex.window());
    // The window manager's close button: WM_DELETE_WINDOW.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = zorvex.window();
    event.xclient.message_type = XInternAtom(display(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display(), zorvex.window(), False, NoEventMask, &event);
    XSync(display(), False);
    // The stroke under way (100 pixels at 40 ms) ends, then the drawing and the program.
    EXPECT_TRUE(zorvex.waitForExit(15s)) << "the drawing went on after the window had gone";
    EXPECT_FALSE(buttonOneHeld());
}

}  // namespace
}  // namespace zorvexdesktop
