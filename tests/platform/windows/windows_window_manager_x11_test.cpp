// The window tree under a real window manager (openbox) with a hundred managed windows, as a
// player's desktop has tens of them: the top-level list is the clients, in the server's
// stacking order, and walks over it find what they look for.
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "tests/support/top_level_windows.h"
#include "tests/support/x11_backend_environment.h"

namespace {
using platform::WindowHandle;

const auto* environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(1024, 768, testsupport::Desktop::Openbox));

constexpr int kWindows = 100;

std::vector<WindowHandle> topLevelWalk() {
    std::vector<WindowHandle> list;
    for (WindowHandle w = platform::findChildWindow(0, 0); w; w = platform::findChildWindow(0, w)) list.push_back(w);
    return list;
}

// Keeps only the windows of ours, in the order given.
std::vector<WindowHandle> ours(const std::vector<WindowHandle>& list, const std::vector<Window>& windows) {
    std::vector<WindowHandle> kept;
    for (WindowHandle w : list)
        if (std::find(windows.begin(), windows.end(), static_cast<Window>(w)) != windows.end()) kept.push_back(w);
    return kept;
}

// The first descendant of parent of that class, depth first, as the picture search walks.
WindowHandle firstDescendantOfClass(WindowHandle parent, const std::string& className) {
    for (WindowHandle c = platform::findChildWindow(parent, 0); c; c = platform::findChildWindow(parent, c)) {
        if (platform::windowClassName(c) == className) return c;
        if (WindowHandle found = firstDescendantOfClass(c, className)) return found;
    }
    return 0;
}

class ManagedDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        windows = new testsupport::TopLevelWindows(kWindows, "Walk");
        ASSERT_TRUE(windows->waitUntilManaged()) << "openbox did not manage every window";
    }
    static void TearDownTestSuite() {
        delete windows;
        windows = nullptr;
    }
    static inline testsupport::TopLevelWindows* windows = nullptr;
};

TEST_F(ManagedDesktop, TheTopLevelListIsTheClientsInStackingOrder) {
    auto expectStackingOrder = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<Window> stacking = windows->managersStackingOrder();
        std::vector<WindowHandle> expected =
            ours(std::vector<WindowHandle>(stacking.begin(), stacking.end()), windows->windows());
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWindows));
        EXPECT_EQ(ours(topLevelWalk(), windows->windows()), expected);
    };
    expectStackingOrder("as mapped");
    for (int i : {0, 57, 13}) ASSERT_TRUE(windows->raise(i)) << i;
    expectStackingOrder("after raising three");
    std::vector<WindowHandle> walked = ours(topLevelWalk(), windows->windows());
    ASSERT_GE(walked.size(), 3u);
    EXPECT_EQ(std::vector<WindowHandle>(walked.end() - 3, walked.end()),
              (std::vector<WindowHandle>{WindowHandle(windows->window(0)), WindowHandle(windows->window(57)),
                                         WindowHandle(windows->window(13))}));
    // No frame of the manager's stands in the list for its client.
    for (WindowHandle w : topLevelWalk()) {
        Window parent = 0, rootReturn = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(windows->display(), w, &rootReturn, &parent, &children, &count) && children) XFree(children);
        bool managedHere = std::find(windows->windows().begin(), windows->windows().end(), w) != windows->windows().end();
        if (!managedHere) continue;
        EXPECT_NE(parent, DefaultRootWindow(windows->display())) << "window " << w << " is not framed";
    }
}

TEST_F(ManagedDesktop, WalksFindTheirWindow) {
    for (int i : {0, 42, kWindows - 1}) {
        EXPECT_EQ(platform::findTopLevelWindow(windows->className(i)), WindowHandle(windows->window(i))) << i;
        EXPECT_EQ(platform::findTopLevelWindow(windows->className(i), windows->className(i)),
                  WindowHandle(windows->window(i)))
            << i;
    }
    EXPECT_EQ(platform::findTopLevelWindow("NoSuchClass"), 0u);

    // A page window nested in one of them is found by a walk through the whole tree.
    Display* d = windows->display();
    Window holder = XCreateSimpleWindow(d, windows->window(71), 0, 0, 10, 10, 0, 0, 0);
    Window server = XCreateSimpleWindow(d, holder, 0, 0, 10, 10, 0, 0, 0);
    std::string instance = "page", klass = "Internet Explorer_Server";
    XClassHint hint{instance.data(), klass.data()};
    XSetClassHint(d, server, &hint);
    XSync(d, False);
    EXPECT_EQ(firstDescendantOfClass(0, klass), WindowHandle(server));
    XDestroyWindow(d, holder);
    XSync(d, False);
    EXPECT_EQ(firstDescendantOfClass(0, klass), 0u);
}

TEST_F(ManagedDesktop, AWalkSeesAWindowThatCameOrWentSinceItsLastStep) {
    std::vector<WindowHandle> before = topLevelWalk();
    ASSERT_FALSE(before.empty());
    // A window of another program appears on top between two steps of a walk.
    WindowHandle first = platform::findChildWindow(0, 0);
    Display* d = windows->display();
    Window late = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XSync(d, False);
    std::vector<WindowHandle> rest;
    for (WindowHandle w = platform::findChildWindow(0, first); w; w = platform::findChildWindow(0, w)) rest.push_back(w);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), WindowHandle(late));
    XDestroyWindow(d, late);
    XSync(d, False);
    EXPECT_EQ(topLevelWalk(), before);
}

}  // namespace
