// Placing a window inside another program's window on a real X server: the declared client
// area, reparenting and moving in it, the rectangle on the screen, the desktop-type window, and
// the watch that reports a window's destruction, also of a window already gone.
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/event_source.h"
#include "platform/processes.h"
#include "platform/window_placement.h"
#include "platform/windows.h"
#include "tests/support/x11_backend_environment.h"

namespace {
using platform::WindowHandle;

const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));

// Windows made by another program: a connection of its own.
class X11Placement : public ::testing::Test {
protected:
    void SetUp() override {
        // The windows belong to this second connection, so the backend deals with them as windows
        // of another client.
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
    }
    // Closing the connection makes the server destroy the windows created over it, so they do not
    // stay for the next test.
    void TearDown() override { XCloseDisplay(other); }
    // Parent 0 means the root window. The XSync makes sure the server has the window before the
    // backend, on its own connection, is asked about it.
    Window make(Window parent, int x, int y, int w, int h) {
        Window window = XCreateSimpleWindow(other, parent ? parent : DefaultRootWindow(other), x, y, w, h, 0, 0, 0);
        XMapWindow(other, window);
        XSync(other, False);
        return window;
    }
    // Asks the server directly, which checks the backend's reparenting without relying on the
    // backend's own answer. The list of children comes from Xlib and must be given back with
    // XFree.
    Window parentOf(Window w) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(other, w, &root, &parent, &children, &count);
        if (children) XFree(children);
        return parent;
    }
    // Dispatches events for up to 300 x 10 ms, about three seconds. The condition is checked once
    // more at the end, so a result from the last dispatch still counts.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            platform::dispatchPlatformEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    Display* other = nullptr;
};

TEST_F(X11Placement, AChildGoesIntoTheDeclaredClientAreaAndMovesThere) {
    const Window tool = make(0, 100, 50, 400, 600);
    const Window menu = make(tool, 0, 0, 400, 20);
    const Window client = make(tool, 0, 20, 400, 580);
    EXPECT_EQ(platform::clientAreaOf(tool), tool) << "undeclared: the window itself";
    ASSERT_TRUE(platform::declareClientArea(tool, client));
    EXPECT_EQ(platform::clientAreaOf(tool), client);
    // The declaration belongs to the tool alone; its other child still answers with itself.
    EXPECT_EQ(platform::clientAreaOf(menu), menu);

    const Window console = make(0, 5, 5, 440, 252);
    ASSERT_TRUE(platform::setParentWindow(console, tool));
    EXPECT_EQ(parentOf(console), client);
    EXPECT_EQ(platform::parentWindow(console), client);
    ASSERT_TRUE(platform::moveWindow(console, 0, 300, 440, 252));
    // The client's corner is at (100, 50 + 20) = (100, 70), so the console's top is 70 + 300 =
    // 370. The right edge is 100 + 440 = 540 and the bottom 370 + 252 = 622.
    EXPECT_EQ(platform::windowRect(console), (platform::Rect{100, 370, 540, 622}));
    EXPECT_EQ(platform::windowRect(tool), (platform::Rect{100, 50, 500, 650}));

    // Back to the desktop.
    ASSERT_TRUE(platform::setParentWindow(console, 0));
    // The backend gives 0 for a window on the desktop, while the server names the root window as
    // its parent.
    EXPECT_EQ(platform::parentWindow(console), 0u);
    EXPECT_EQ(parentOf(console), DefaultRootWindow(other));
}

TEST_F(X11Placement, TheInsideIsWhereTheWindowsOwnPixelsShow) {
    // A border, and a parent in between (as a window manager's frame is): neither is inside.
    const Window frame = make(0, 30, 40, 300, 200);
    // Made directly because make() gives no border, and this window needs one of 3 pixels.
    const Window game = XCreateSimpleWindow(other, frame, 5, 22, 280, 170, 3, 0, 0);
    XMapWindow(other, game);
    XSync(other, False);
    // The border's outer corner is at (30 + 5, 40 + 22) = (35, 62). The inside starts 3 further
    // in, at (38, 65), and is 280 x 170, which ends at (318, 235).
    EXPECT_EQ(platform::windowInsideRect(game), (platform::Rect{38, 65, 318, 235}));
    // The whole rectangle includes the border on both sides: 35 + 280 + 6 = 321 and 62 + 170 + 6 =
    // 238.
    EXPECT_EQ(platform::windowRect(game), (platform::Rect{35, 62, 321, 238}));
    EXPECT_EQ(platform::windowInsideRect(frame), (platform::Rect{30, 40, 330, 240}));
    // The server destroys the windows inside the frame with it, so the game is gone too.
    XDestroyWindow(other, frame);
    XSync(other, False);
    EXPECT_FALSE(platform::windowInsideRect(game));
}

TEST_F(X11Placement, AClientAreaThatIsNotAChildDoesNotCount) {
    const Window tool = make(0, 0, 0, 100, 100);
    const Window elsewhere = make(0, 0, 0, 50, 50);
    // The declaration is accepted although the window is not a child. Whether it counts is decided
    // when the client area is asked for, which also covers a client destroyed later, as below.
    ASSERT_TRUE(platform::declareClientArea(tool, elsewhere));
    EXPECT_EQ(platform::clientAreaOf(tool), tool);
    const Window client = make(tool, 0, 10, 100, 90);
    ASSERT_TRUE(platform::declareClientArea(tool, client));
    XDestroyWindow(other, client);
    XSync(other, False);
    EXPECT_EQ(platform::clientAreaOf(tool), tool) << "a client area that is gone";
}

TEST_F(X11Placement, VanishedWindowsAreRefusedQuietly) {
    const Window gone = make(0, 0, 0, 10, 10);
    XDestroyWindow(other, gone);
    XSync(other, False);
    // Xlib's default error handler ends the process on a BadWindow error, so a stale handle has to
    // come back as a plain refusal for the program to go on.
    EXPECT_FALSE(platform::windowRect(gone));
    EXPECT_FALSE(platform::setParentWindow(gone, 0));
    EXPECT_FALSE(platform::moveWindow(gone, 1, 2, 3, 4));
    EXPECT_EQ(platform::clientAreaOf(gone), 0u);
    const Window window = make(0, 0, 0, 10, 10);
    // Here the window itself exists and only the new parent is gone.
    EXPECT_FALSE(platform::setParentWindow(window, gone));
}

TEST_F(X11Placement, TheDesktopWindowIsTheOneOfTheDesktopType) {
    EXPECT_EQ(platform::desktopWindow(), 0u);
    // A plain window made first, so the desktop has to be picked by its type and not by being the
    // only window.
    make(0, 0, 0, 10, 10);
    const Window desktop = make(0, 0, 0, 640, 480);
    Atom type = XInternAtom(other, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    // For properties of format 32 Xlib reads an array of longs, whatever their width on the
    // platform. An Atom is an unsigned long, so its address can be passed as it is.
    XChangeProperty(other, desktop, XInternAtom(other, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    XSync(other, False);
    EXPECT_EQ(platform::desktopWindow(), desktop);
    XDestroyWindow(other, desktop);
    XSync(other, False);
}

TEST_F(X11Placement, AWatchReportsTheWindowsDestructionOnce) {
    const Window watched = make(0, 0, 0, 10, 10);
    const Window kept = make(0, 0, 0, 10, 10);
    std::vector<WindowHandle> gone;
    platform::watchWindowDestruction(watched, [&](WindowHandle w) { gone.push_back(w); });
    const int stopped = platform::watchWindowDestruction(kept, [&](WindowHandle w) { gone.push_back(w); });
    platform::stopWatchingWindow(stopped);
    // The window whose watch was stopped is destroyed first, so that a wrong report for it would
    // have its chance to show before or along with the expected one.
    XDestroyWindow(other, kept);
    XDestroyWindow(other, watched);
    XSync(other, False);
    EXPECT_TRUE(pumpUntil([&] { return !gone.empty(); }));
    // The wait above ends at the first report. This pause and one more dispatch give a second
    // report time to arrive, which the exact comparison would then catch.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    platform::dispatchPlatformEvents();
    EXPECT_EQ(gone, std::vector<WindowHandle>{static_cast<WindowHandle>(watched)});

    // A window that is gone already is reported at once.
    gone.clear();
    platform::watchWindowDestruction(watched, [&](WindowHandle w) { gone.push_back(w); });
    EXPECT_TRUE(pumpUntil([&] { return gone.size() == 1; }));
}

TEST_F(X11Placement, TheProgramFileOfAProcess) {
    // On Linux /proc/self/exe is a link to the running program's file, which gives the expected
    // path without naming the test binary.
    EXPECT_EQ(platform::processExecutable(static_cast<std::uint32_t>(::getpid())),
              std::filesystem::read_symlink("/proc/self/exe").string());
    // Neither number is the id of a process that can be looked up: 0 is not listed under /proc,
    // and 0xFFFFFFFF lies beyond the largest process id.
    EXPECT_EQ(platform::processExecutable(0), "");
    EXPECT_EQ(platform::processExecutable(0xFFFFFFFFu), "");
}

}  // namespace
