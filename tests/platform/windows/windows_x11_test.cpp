// The window tree on a real X server: the shared table of cases, and what only X has (the
// server's stacking order, window manager frames, Latin-1 names).
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/window_manager.h"
#include "platform/windows.h"
#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/support/x11_backend_environment.h"

namespace {
using platform::WindowHandle;

// The initialiser runs before main, so the environment is registered before any test starts. gtest
// takes ownership of it and deletes it, so nothing here may.
const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));

// Windows made by another program: a connection of its own.
class X11Windows : public ::testing::Test {
protected:
    void SetUp() override {
        // A second connection makes these windows foreign to the layer, which has to learn about
        // them from the server.
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        platform::setErrorSink([this](const std::string& m) { errors.push_back(m); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture and its errors list
        // go.
        platform::setErrorSink({});
        XCloseDisplay(other);
    }
    // Parent 0 means the root window. The window is not mapped. XSync makes the server handle the
    // request before the layer asks over its own connection; without it the layer could look too
    // early.
    Window make(Window parent) {
        Window w = XCreateSimpleWindow(other, parent ? parent : DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
        XSync(other, False);
        return w;
    }
    Atom atom(const char* name) { return XInternAtom(other, name, False); }
    // Reads a text property as raw bytes. The length 1024 counts 32-bit units, so up to 4096 bytes
    // come back. items equals the number of bytes only for format 8, so this is not for atom or
    // long properties.
    std::string property(Window w, Atom name) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(other, w, name, 0, 1024, False, AnyPropertyType, &type, &format, &items, &after, &data);
        std::string bytes = data ? std::string(reinterpret_cast<char*>(data), items) : "";
        if (data) XFree(data);
        return bytes;
    }
    std::vector<WindowHandle> children(WindowHandle parent) {
        std::vector<WindowHandle> list;
        for (WindowHandle w = platform::findChildWindow(parent, 0); w; w = platform::findChildWindow(parent, w))
            list.push_back(w);
        return list;
    }

    Display* other = nullptr;
    std::vector<std::string> errors;
};

TEST_F(X11Windows, ChildrenComeInTheServersStackingOrder) {
    Window a = make(0), b = make(0);
    Window a1 = make(a), a2 = make(a), a3 = make(a);
    // The server puts a new window above its siblings and lists children from bottom to top, so
    // the order of making is the order expected here.
    EXPECT_EQ(children(a), (std::vector<WindowHandle>{WindowHandle(a1), WindowHandle(a2), WindowHandle(a3)}));
    // Raising a1 moves it to the top of its siblings and so to the end of the list: a1, a2, a3
    // becomes a2, a3, a1.
    XRaiseWindow(other, a1);
    XSync(other, False);
    EXPECT_EQ(children(a), (std::vector<WindowHandle>{WindowHandle(a2), WindowHandle(a3), WindowHandle(a1)}));
    EXPECT_EQ(platform::findChildWindow(a, b), 0u);  // not a child of a

    // Without a window manager the top-level windows are the root's children.
    std::vector<WindowHandle> top = children(0);
    // The position in the list, or top.size() when the window is not in it. The check on a1 below
    // uses that: a grandchild of the root must be missing.
    auto at = [&](Window w) { return std::find(top.begin(), top.end(), WindowHandle(w)) - top.begin(); };
    ASSERT_LT(at(b), static_cast<long>(top.size()));
    EXPECT_LT(at(a), at(b));
    EXPECT_EQ(at(a1), static_cast<long>(top.size()));
    XDestroyWindow(other, a);
    XDestroyWindow(other, b);
    XSync(other, False);
}

TEST_F(X11Windows, UnderAWindowManagerTheClientStandsForItsFrame) {
    Window manager = make(0);
    // By convention the owner of the WM_S0 selection is the window manager of screen 0, so taking
    // it lets this test play the manager.
    XSetSelectionOwner(other, atom("WM_S0"), manager, CurrentTime);
    Window frame = make(0);
    Window decoration = make(frame);
    Window client = make(frame);
    Window unmanaged = make(0);
    // WM_STATE marks a window as a managed client: 1 is the normal state, and 0 says there is no
    // icon window. Xlib takes format 32 data as an array of long, even where long has 64 bits.
    long normal[2] = {1, 0};
    XChangeProperty(other, client, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(normal), 2);
    XSync(other, False);

    std::vector<WindowHandle> top = children(0);
    // Counts rather than searches, so a window listed twice fails as well.
    auto has = [&](Window w) { return std::count(top.begin(), top.end(), WindowHandle(w)) == 1; };
    EXPECT_TRUE(has(client));
    EXPECT_FALSE(has(frame));
    EXPECT_FALSE(has(decoration));
    // A root child with no client inside stands for itself, also while a manager is running.
    EXPECT_TRUE(has(unmanaged));

    // Gives the selection back so that later tests on the same server find no window manager.
    // Destroying the frame takes the decoration and the client with it.
    XSetSelectionOwner(other, atom("WM_S0"), None, CurrentTime);
    for (Window w : {manager, frame, unmanaged}) XDestroyWindow(other, w);
    XSync(other, False);
}

TEST_F(X11Windows, TitlesAreReadFromLatin1AndWrittenToBothNameProperties) {
    Window w = make(0);
    // XClassHint has non-const pointers, but XSetClassHint only reads them. The second name is the
    // class that findTopLevelWindow compares.
    XClassHint hint{const_cast<char*>("zorvex"), const_cast<char*>("TForm1")};
    XSetClassHint(other, w, &hint);
    XStoreName(other, w, "caf\xe9");  // WM_NAME as Latin-1 STRING
    XSync(other, False);

    // The single byte E9 in the property comes back as the two UTF-8 bytes C3 A9, and the search
    // compares that converted title, so the plain "cafe" does not match.
    EXPECT_EQ(platform::windowTitle(w), "café");
    EXPECT_EQ(platform::findTopLevelWindow("TForm1", "café"), WindowHandle(w));
    EXPECT_EQ(platform::findTopLevelWindow("TForm1", "cafe"), 0u);

    const std::string question = "本次题目是：狗";
    ASSERT_TRUE(platform::setWindowTitle(w, question));
    EXPECT_EQ(platform::windowTitle(w), question);
    // Both properties are read over the test's own connection, so this checks what other programs
    // see and not only what the layer reads back.
    EXPECT_EQ(property(w, atom("_NET_WM_NAME")), question);
    EXPECT_EQ(property(w, XA_WM_NAME), question);

    Window bare = make(0);
    // Nothing has set a process id on this window, and that reads as 0 without a reported error.
    EXPECT_EQ(platform::windowProcessId(bare), 0u);
    XDestroyWindow(other, w);
    XDestroyWindow(other, bare);
    XSync(other, False);
    EXPECT_TRUE(errors.empty());
}

// Stays-on-top is the _NET_WM_STATE_ABOVE state of the window itself. With no window manager
// the layer keeps the state and raises a mapped window; a vanished window is refused.
TEST_F(X11Windows, TopmostIsTheAboveStateOfTheWindowItself) {
    const Window below = make(0), window = make(0);
    XMapWindow(other, window);
    XMapWindow(other, below);  // mapped last: on top
    XSync(other, False);
    const Atom above = atom("_NET_WM_STATE_ABOVE");
    auto states = [&] {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Atom> list;
        XGetWindowProperty(other, window, atom("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &items,
                           &after, &data);
        // Xlib returns format 32 items as long, one per item, so the data is read through long
        // pointers; 32-bit steps would split the atoms wherever long has 64 bits.
        for (unsigned long i = 0; data && i < items; ++i) list.push_back(static_cast<Atom>(reinterpret_cast<long*>(data)[i]));
        if (data) XFree(data);
        return list;
    };
    auto topOfStack = [&] {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(other, DefaultRootWindow(other), &rootReturn, &parent, &children, &count);
        // XQueryTree lists children from bottom to top, so the last one is the top of the stack.
        const Window top = count ? children[count - 1] : 0;
        if (children) XFree(children);
        return top;
    };

    EXPECT_FALSE(platform::windowTopmost(window));
    EXPECT_TRUE(platform::setWindowTopmost(window, true));
    EXPECT_TRUE(platform::windowTopmost(window));
    // Compares the whole list, so a second entry beside the above state would fail too.
    EXPECT_EQ(states(), std::vector<Atom>{above});
    EXPECT_EQ(topOfStack(), window) << "raised";

    EXPECT_TRUE(platform::setWindowTopmost(window, false));
    EXPECT_FALSE(platform::windowTopmost(window));
    EXPECT_TRUE(states().empty());

    XDestroyWindow(other, window);
    XDestroyWindow(other, below);
    XSync(other, False);
    // The window is gone, but its number is still asked about: the layer has to answer false, and
    // the check on errors wants no X error reported for it.
    EXPECT_FALSE(platform::setWindowTopmost(window, true));
    EXPECT_FALSE(platform::windowTopmost(window));
    EXPECT_TRUE(errors.empty());
}

}  // namespace

CONTRACT_ON(X11, Windows, contract::X11TestDesktop, contract::windowsCases());
