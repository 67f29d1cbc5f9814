// The memory backend of platform/windows.h, on memory::desktop().

#include <algorithm>

#include "memory/memory_desktop.h"
#include "memory/memory_entries.h"

namespace platform::memory {

// Steps through siblings one per call: with children 5 and 8, after 0 gives 5, after 5 gives 8,
// and after 8, or a handle not in the list, gives 0.
WindowHandle findChildWindow(WindowHandle parent, WindowHandle after) {
    const std::vector<WindowHandle>* children = desktop().childrenOf(parent);
    if (!children || children->empty()) return 0;
    if (after == 0) return children->front();
    auto it = std::find(children->begin(), children->end(), after);
    if (it == children->end() || ++it == children->end()) return 0;
    return *it;
}

bool isWindow(WindowHandle window) { return window != 0 && desktop().find(window) != nullptr; }

std::string windowClassName(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    return w ? w->className : std::string();
}

std::string windowTitle(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    return w ? w->title : std::string();
}

bool setWindowTitle(WindowHandle window, std::string_view utf8) {
    MemoryWindow* w = desktop().find(window);
    if (!w) return false;
    w->title = std::string(utf8);
    return true;
}

std::uint32_t windowProcessId(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    return w ? w->processId : 0;
}

namespace {

// Right and bottom edges are outside: a window from 10 to 20 holds 10 to 19, so windows side by
// side share no point.
bool containsPoint(WindowHandle window, Point p) {
    std::optional<Rect> r = memory::windowRect(window);
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

// The deepest window at p among the children of parent, topmost first; parent when none holds p.
WindowHandle deepestAt(WindowHandle parent, Point p) {
    const std::vector<WindowHandle>* children = desktop().childrenOf(parent);
    if (!children) return parent;
    // Runs from the back because the last child lies on top. The first child that holds p is
    // final; siblings beneath it are not tried.
    for (auto it = children->rbegin(); it != children->rend(); ++it)
        if (containsPoint(*it, p)) return deepestAt(*it, p);
    return parent;
}

}  // namespace

// Windows of no size are never at a point; topmost top-level windows lie above the others.
WindowHandle windowFromPoint(Point p) {
    const std::vector<WindowHandle>& top = desktop().topLevel();
    // Two passes, so a topmost window early in the list still wins over an ordinary one at its
    // end.
    for (bool topmost : {true, false}) {
        for (auto it = top.rbegin(); it != top.rend(); ++it) {
            const MemoryWindow* w = desktop().find(*it);
            if (w->topmost == topmost && containsPoint(*it, p)) return deepestAt(*it, p);
        }
    }
    return 0;
}

std::string windowClassOrAncestors(WindowHandle window) {
    // Climbs until a window has a class name; a window without a parent, or whose parent is not
    // found, ends the climb.
    for (const MemoryWindow* w = desktop().find(window); w; w = w->parent ? desktop().find(w->parent) : nullptr)
        if (!w->className.empty()) return w->className;
    return {};
}

// A toolkit window of the memory desktop is a top-level window of its own.
WindowHandle adoptToolkitWindow(std::uintptr_t, std::string_view className, std::string_view title) {
    return desktop().createWindow(0, std::string(className), std::string(title));
}

bool setWindowClassName(WindowHandle window, std::string_view className) {
    MemoryWindow* w = desktop().find(window);
    if (!w) return false;
    w->className = std::string(className);
    return true;
}

WindowHandle createHiddenWindow(WindowHandle parent, std::string_view, std::string_view className) {
    return desktop().createWindow(parent, std::string(className));
}

void destroyHiddenWindow(WindowHandle window) { desktop().destroyWindow(window); }

}  // namespace platform::memory
