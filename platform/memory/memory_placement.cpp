// The memory backend of platform/window_placement.h: rectangles, client areas and reparenting
// on memory::desktop(); a destroyed window's watches are handed to the window thread.
#include "memory/memory_entries.h"

#include <algorithm>
#include <map>

#include <mutex>

#include "memory/memory_desktop.h"
#include "platform/window_thread.h"

namespace platform::memory {
namespace {

WindowWatches& watches() { return desktop().watches; }

}  // namespace

// Adds up the relative positions towards the top level: a child at (5, 7) in a top-level window at
// (100, 50) has left 105 and top 57. It takes no lock itself, because readWindowPixels calls it
// while already holding desktopLock() shared.
std::optional<Rect> windowRect(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    if (!w) return std::nullopt;
    Point origin{w->x, w->y};
    if (w->parent) {
        // The parent is a client area; its own origin is its window's rectangle.
        auto parentRect = windowRect(w->parent);
        if (parentRect) {
            origin.x += parentRect->left;
            origin.y += parentRect->top;
        }
    }
    return Rect{origin.x, origin.y, origin.x + w->width, origin.y + w->height};
}

bool declareClientArea(WindowHandle window, WindowHandle clientArea) {
    MemoryWindow* w = desktop().find(window);
    MemoryWindow* area = desktop().find(clientArea);
    // Only a direct child can be the client area.
    if (!w || !area || area->parent != window) return false;
    w->clientArea = clientArea;
    return true;
}

WindowHandle clientAreaOf(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    if (!w) return 0;
    // The declaration holds only while the area is still a child of this window. Once it is
    // destroyed or moved elsewhere, the window itself is the answer again.
    const MemoryWindow* area = w->clientArea ? desktop().find(w->clientArea) : nullptr;
    return area && area->parent == window ? w->clientArea : window;
}

bool setParentWindow(WindowHandle window, WindowHandle parent) {
    const WindowHandle target = parent ? clientAreaOf(parent) : 0;
    // A parent that is gone also gives target 0, which moveUnder would take as a request for the
    // top level.
    if (parent && !target) return false;
    if (!desktop().moveUnder(window, target)) return false;
    // Locked only after moveUnder, which takes this lock for its own change; a std::shared_mutex
    // must not be locked twice by one thread.
    std::unique_lock lock(desktopLock());
    MemoryWindow* w = desktop().find(window);
    w->x = 0;
    w->y = 0;
    return true;
}

WindowHandle parentWindow(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    return w ? w->parent : 0;
}

bool moveWindow(WindowHandle window, int x, int y, int width, int height) {
    std::unique_lock lock(desktopLock());
    MemoryWindow* w = desktop().find(window);
    if (!w) return false;
    w->x = x;
    w->y = y;
    // A negative size becomes 0, so the right and bottom edges never lie before the left and top.
    w->width = std::max(width, 0);
    w->height = std::max(height, 0);
    return true;
}

WindowHandle desktopWindow() {
    for (WindowHandle w : desktop().topLevel())
        if (desktop().find(w)->desktopType) return w;
    return 0;
}

int watchWindowDestruction(WindowHandle window, WindowGoneHandler handler) {
    WindowWatches& all = watches();
    const int id = all.next++;
    // A window already gone is still reported, by a post to the window thread instead of a call
    // from here. The id is used up but does not enter byId.
    if (!desktop().find(window)) {
        postToWindowThread([window, handler = std::move(handler)] {
            if (handler) handler(window);
        });
        return id;
    }
    all.byId.emplace(id, std::make_pair(window, std::move(handler)));
    return id;
}

// An id that is not in the map is ignored.
void stopWatchingWindow(int id) { watches().byId.erase(id); }

}  // namespace platform::memory
