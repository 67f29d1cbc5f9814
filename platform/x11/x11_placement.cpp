#include "x11/x11_placement.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/window_thread.h"
#include "x11/x11_connection.h"
#include "x11/x11_properties.h"
#include "x11/x11_windows.h"

namespace platform::x11 {
namespace {

// The property in which a program names its client area window (a window id).
constexpr const char* kClientAreaProperty = "_ZORVEX_CLIENT_AREA";

bool hasWmState(Window window) { return readProperty(window, atom("WM_STATE")).has_value(); }

std::map<int, Watch>& watches() { return state().watches.byId; }

// Hands the handlers of the window's watches to the window thread, once.
void reportGone(WindowHandle window) {
    std::vector<WindowGoneHandler> handlers;
    for (auto it = watches().begin(); it != watches().end();) {
        if (it->second.window == window) {
            handlers.push_back(std::move(it->second.handler));
            it = watches().erase(it);
        } else {
            ++it;
        }
    }
    for (WindowGoneHandler& handler : handlers)
        postToWindowThread([window, handler = std::move(handler)] {
            if (handler) handler(window);
        });
}

// Where the window's inside is on the screen, and its border's width.
std::optional<std::pair<Rect, int>> insideAndBorder(WindowHandle window) {
    if (window == 0) return std::nullopt;
    Display* d = display();
    ErrorTrap trap;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes) || trap.failed()) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // Any frame or parent in between is part of the translation.
    XTranslateCoordinates(d, window, root(), 0, 0, &x, &y, &child);
    if (trap.failed()) return std::nullopt;
    return std::pair{Rect{x, y, x + attributes.width, y + attributes.height}, attributes.border_width};
}

}  // namespace

std::optional<Rect> windowRect(WindowHandle window) {
    const auto inside = insideAndBorder(window);
    if (!inside) return std::nullopt;
    const auto& [area, border] = *inside;
    Rect rect{area.left - border, area.top - border, area.right + border, area.bottom + border};
    // A window that a window manager frames: its outer rectangle is the frame's.
    if (hasWmState(window)) {
        const std::vector<long> extents = readLongItems(window, atom("_NET_FRAME_EXTENTS"), XA_CARDINAL);
        if (extents.size() == 4) {
            rect.left -= static_cast<int>(extents[0]);
            rect.right += static_cast<int>(extents[1]);
            rect.top -= static_cast<int>(extents[2]);
            rect.bottom += static_cast<int>(extents[3]);
        }
    }
    return rect;
}

std::optional<Rect> windowInsideRect(WindowHandle window) {
    const auto inside = insideAndBorder(window);
    return inside ? std::optional<Rect>(inside->first) : std::nullopt;
}

bool declareClientArea(WindowHandle window, WindowHandle clientArea) {
    if (window == 0 || clientArea == 0) return false;
    Display* d = display();
    ErrorTrap trap;
    long value = static_cast<long>(clientArea);
    XChangeProperty(d, window, atom(kClientAreaProperty), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    return !trap.failed() && isWindow(clientArea);
}

WindowHandle clientAreaOf(WindowHandle window) {
    if (!isWindow(window)) return 0;
    const std::vector<long> named = readLongItems(window, atom(kClientAreaProperty), XA_WINDOW);
    // Only a child of the window itself counts: a stale or foreign id is no client area.
    if (named.size() == 1 && named[0] != 0 && parentOf(static_cast<Window>(named[0])) == window)
        return static_cast<WindowHandle>(named[0]);
    return window;
}

bool setParentWindow(WindowHandle window, WindowHandle parent) {
    if (!isWindow(window)) return false;
    Window target = parent ? clientAreaOf(parent) : root();
    if (target == 0) return false;
    ErrorTrap trap;
    XReparentWindow(display(), window, target, 0, 0);
    return !trap.failed();
}

WindowHandle parentWindow(WindowHandle window) {
    Window parent = parentOf(window);
    // A top-level window's parent is the root, or a window manager's frame.
    if (parent == 0 || parent == root() || hasWmState(window)) return 0;
    return static_cast<WindowHandle>(parent);
}

bool moveWindow(WindowHandle window, int x, int y, int width, int height) {
    if (window == 0) return false;
    ErrorTrap trap;
    // The server knows no empty window: a zero size is one pixel.
    XMoveResizeWindow(display(), window, x, y, static_cast<unsigned>(std::max(width, 1)),
                      static_cast<unsigned>(std::max(height, 1)));
    return !trap.failed();
}

WindowHandle desktopWindow() {
    const Atom desktopType = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    for (WindowHandle w : topLevelWindows()) {
        for (long type : readLongItems(w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM))
            if (static_cast<Atom>(type) == desktopType) return w;
    }
    return 0;
}

int watchWindowDestruction(WindowHandle window, WindowGoneHandler handler) {
    Display* d = display();
    const int id = state().watches.next++;
    watches().emplace(id, Watch{window, std::move(handler)});
    ErrorTrap trap;
    XWindowAttributes attributes{};
    bool exists = window != 0 && XGetWindowAttributes(d, window, &attributes);
    // Our own interest is added to what this connection already selects on the window.
    if (exists) XSelectInput(d, window, attributes.your_event_mask | StructureNotifyMask);
    if (trap.failed() || !exists) reportGone(window);
    return id;
}

void stopWatchingWindow(int id) { watches().erase(id); }

bool handleWindowWatchEvent(XEvent& event) {
    if (event.type != DestroyNotify) return false;
    // Structure events of a watched window name it as the event window too.
    if (event.xdestroywindow.event != event.xdestroywindow.window) return false;
    reportGone(static_cast<WindowHandle>(event.xdestroywindow.window));
    return true;
}

}  // namespace platform::x11
