/*
 * Passes questions and changes about a window's place, its parent and its client area to the
 * backend, along with the watch on its destruction. Nothing is checked or remembered here, so an
 * unknown window is the backend's to answer for.
 */
#include "platform/window_placement.h"

#include "src/internal.h"

namespace platform {

std::optional<Rect> windowRect(WindowHandle window) { return backend().windowRect(window); }
std::optional<Rect> windowInsideRect(WindowHandle window) { return backend().windowInsideRect(window); }

bool declareClientArea(WindowHandle window, WindowHandle clientArea) {
    return backend().declareClientArea(window, clientArea);
}

WindowHandle clientAreaOf(WindowHandle window) { return backend().clientAreaOf(window); }
bool setParentWindow(WindowHandle window, WindowHandle parent) { return backend().setParentWindow(window, parent); }
WindowHandle parentWindow(WindowHandle window) { return backend().parentWindow(window); }

bool moveWindow(WindowHandle window, int x, int y, int width, int height) {
    return backend().moveWindow(window, x, y, width, height);
}

WindowHandle desktopWindow() { return backend().desktopWindow(); }

// The handler is moved on to the backend; keep the returned id, since stopWatchingWindow takes an
// id and not a window.
int watchWindowDestruction(WindowHandle window, WindowGoneHandler handler) {
    return backend().watchWindowDestruction(window, std::move(handler));
}

void stopWatchingWindow(int id) { backend().stopWatchingWindow(id); }

}  // namespace platform
