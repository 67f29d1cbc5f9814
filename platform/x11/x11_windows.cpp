#include "x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "x11/x11_connection.h"
#include "x11/x11_properties.h"

namespace platform::x11 {

Window parentOf(Window window) {
    ErrorTrap trap;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Status status = XQueryTree(display(), window, &rootReturn, &parent, &children, &count);
    if (children) XFree(children);
    return trap.failed() || !status ? 0 : parent;
}

namespace {

// The window's children in the server's stacking order (bottom first); empty for a vanished
// window.
std::vector<Window> childrenOf(Window window) {
    Display* d = display();
    ErrorTrap trap;
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    if (XQueryTree(d, window, &rootReturn, &parentReturn, &children, &count) && children)
        list.assign(children, children + count);
    if (children) XFree(children);
    if (trap.failed()) list.clear();
    return list;
}

bool hasProperty(Window window, Atom property) { return readProperty(window, property).has_value(); }

// Titles and class names longer than this are not names but a program's mischief: they read as
// none rather than be copied on every look at the window.
constexpr std::size_t kLongestName = 64 * 1024;

// A window manager announces itself by owning WM_S<screen> (ICCCM).
bool windowManagerRuns() {
    Display* d = display();
    char name[32];
    std::snprintf(name, sizeof name, "WM_S%d", DefaultScreen(d));
    return XGetSelectionOwner(d, atom(name)) != None;
}

// The client window inside a window manager's frame: the window itself when it has WM_STATE,
// else the nearest descendant that has it; 0 when there is none.
Window clientOf(Window frame, Atom wmState) {
    std::deque<Window> pending{frame};
    while (!pending.empty()) {
        Window w = pending.front();
        pending.pop_front();
        if (hasProperty(w, wmState)) return w;
        for (Window c : childrenOf(w)) pending.push_back(c);
    }
    return 0;
}

// The frames of the clients that the window manager lists (_NET_CLIENT_LIST), found by going up
// from each client: a step or two per client instead of a search through every frame. The list
// holds the windows it manages, which are those it marks with WM_STATE.
std::unordered_map<Window, Window> framesOfListedClients(const std::vector<Window>& rootChildren) {
    std::unordered_map<Window, Window> clientOfFrame;
    const std::vector<long> listed = readLongItems(root(), atom("_NET_CLIENT_LIST"), XA_WINDOW);
    if (listed.empty()) return clientOfFrame;
    const std::unordered_set<Window> topLevel(rootChildren.begin(), rootChildren.end());
    for (long value : listed) {
        const auto client = static_cast<Window>(value);
        // A frame nests its client a few levels deep at most; a longer chain is not a frame's.
        constexpr int kDeepestClient = 8;
        Window frame = client;
        for (int depth = 0; frame != 0 && !topLevel.contains(frame) && depth < kDeepestClient; ++depth)
            frame = parentOf(frame);
        if (frame != 0 && topLevel.contains(frame)) clientOfFrame.emplace(frame, client);
    }
    return clientOfFrame;
}

std::vector<WindowHandle> listTopLevels(const std::vector<Window>& rootChildren) {
    std::vector<WindowHandle> list;
    list.reserve(rootChildren.size());
    if (!windowManagerRuns()) {
        for (Window w : rootChildren) list.push_back(static_cast<WindowHandle>(w));
        return list;
    }
    // Under a window manager the frames stand for their clients; windows it does not manage
    // (unmapped or override-redirect ones) are top-level windows in their own right.
    const Atom wmState = atom("WM_STATE");
    const std::unordered_map<Window, Window> listedFrames = framesOfListedClients(rootChildren);
    for (Window w : rootChildren) {
        auto listed = listedFrames.find(w);
        const Window client = listed != listedFrames.end() ? listed->second : clientOf(w, wmState);
        list.push_back(static_cast<WindowHandle>(client ? client : w));
    }
    return list;
}

// The top-level list for a step of a walk: made anew for the walk's first step, and again
// whenever the root's children have changed since it was made.
const std::vector<WindowHandle>& topLevelsForWalk(bool firstStep) {
    TopLevelList& cache = state().topLevels;
    std::vector<Window> rootChildren = childrenOf(root());
    if (firstStep || rootChildren != cache.rootChildren) {
        cache.windows = listTopLevels(rootChildren);
        cache.rootChildren = std::move(rootChildren);
    }
    return cache.windows;
}

}  // namespace

std::vector<WindowHandle> topLevelWindows() { return topLevelsForWalk(true); }

WindowHandle findChildWindow(WindowHandle parent, WindowHandle after) {
    std::vector<WindowHandle> children;
    const std::vector<WindowHandle>* list = &children;
    if (parent == 0) {
        list = &topLevelsForWalk(after == 0);
    } else {
        for (Window w : childrenOf(parent)) children.push_back(static_cast<WindowHandle>(w));
    }
    if (after == 0) return list->empty() ? 0 : list->front();
    auto it = std::find(list->begin(), list->end(), after);
    if (it == list->end() || ++it == list->end()) return 0;
    return *it;
}

bool isWindow(WindowHandle window) {
    if (window == 0) return false;
    ErrorTrap trap;
    XWindowAttributes attributes;
    Status status = XGetWindowAttributes(display(), window, &attributes);
    return !trap.failed() && status != 0;
}

std::string windowClassName(WindowHandle window) {
    if (window == 0) return {};
    const std::optional<Property> hint = readProperty(window, XA_WM_CLASS, XA_STRING, kLongestName);
    if (!hint) return {};
    const std::optional<ClassHint> decoded = classHintOf(hint->format, hint->bytes);
    return decoded ? decoded->className : std::string();
}

std::string windowTitle(WindowHandle window) {
    if (window == 0) return {};
    if (auto utf8 = readProperty(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), kLongestName))
        if (std::optional<std::string> title = textOf(*utf8)) return *title;
    std::optional<Property> name = readProperty(window, XA_WM_NAME, AnyPropertyType, kLongestName);
    if (!name) return {};
    return textOf(*name).value_or(std::string());
}

bool setWindowTitle(WindowHandle window, std::string_view utf8) {
    if (window == 0) return false;
    Display* d = display();
    ErrorTrap trap;
    Atom utf8String = atom("UTF8_STRING");
    auto data = reinterpret_cast<const unsigned char*>(utf8.data());
    int length = static_cast<int>(utf8.size());
    XChangeProperty(d, window, atom("_NET_WM_NAME"), utf8String, 8, PropModeReplace, data, length);
    XChangeProperty(d, window, XA_WM_NAME, utf8String, 8, PropModeReplace, data, length);
    return !trap.failed();
}

std::uint32_t windowProcessId(WindowHandle window) {
    if (window == 0) return 0;
    // One cardinal; a long list is no process id either.
    constexpr std::size_t kLongestProcessId = 64;
    const std::optional<Property> pid = readProperty(window, atom("_NET_WM_PID"), XA_CARDINAL, kLongestProcessId);
    return pid ? processIdOf(longItems(*pid)) : 0;
}

WindowHandle windowFromPoint(Point p) {
    Display* d = display();
    const Window rootWindow = root();
    ErrorTrap trap;
    // Down through the mapped child that holds the point, as long as there is one; a window
    // that vanishes on the way ends the descent where it is.
    Window deepest = rootWindow;
    for (int depth = 0; depth < 64; ++depth) {
        int x = 0, y = 0;
        Window child = None;
        if (!XTranslateCoordinates(d, rootWindow, deepest, p.x, p.y, &x, &y, &child) || child == None) break;
        deepest = child;
    }
    trap.failed();
    return deepest == rootWindow ? 0 : static_cast<WindowHandle>(deepest);
}

std::string windowClassOrAncestors(WindowHandle window) {
    const Window rootWindow = root();
    // A window nests in a window manager's frame and the program's own windows: a few levels.
    for (int depth = 0; window != 0 && window != rootWindow && depth < 64; ++depth) {
        std::string name = windowClassName(window);
        if (!name.empty()) return name;
        window = static_cast<WindowHandle>(parentOf(window));
    }
    return {};
}

namespace {

std::string programName() {
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    return name.empty() ? std::string("zorvex") : name;
}

bool setClassHint(Window window, std::string_view instanceName, std::string_view className) {
    std::string instance(instanceName);
    std::string klass(className);
    XClassHint hint{instance.data(), klass.data()};
    ErrorTrap trap;
    XSetClassHint(display(), window, &hint);
    return !trap.failed();
}

}  // namespace

bool setWindowClassName(WindowHandle window, std::string_view className) {
    return window != 0 && setClassHint(window, programName(), className);
}

WindowHandle adoptToolkitWindow(std::uintptr_t nativeId, std::string_view className, std::string_view) {
    auto window = static_cast<WindowHandle>(nativeId);
    return setClassHint(window, programName(), className) ? window : 0;
}

WindowHandle createHiddenWindow(WindowHandle parent, std::string_view instanceName, std::string_view className) {
    Display* d = display();
    ErrorTrap trap;
    XSetWindowAttributes attributes{};
    Window window = XCreateWindow(d, parent ? parent : root(), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                  CopyFromParent, 0, &attributes);
    std::string instance(instanceName);
    std::string klass(className);
    XClassHint hint{instance.data(), klass.data()};
    XSetClassHint(d, window, &hint);
    if (trap.failed()) return 0;
    // Never mapped.
    return static_cast<WindowHandle>(window);
}

void destroyHiddenWindow(WindowHandle window) {
    if (window == 0) return;
    ErrorTrap trap;  // it may have gone with its parent
    XDestroyWindow(display(), window);
    trap.failed();
}

}  // namespace platform::x11
