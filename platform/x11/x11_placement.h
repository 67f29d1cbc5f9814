#pragma once
// The x11 backend of platform/window_placement.h.
#include <X11/Xlib.h>

#include <map>
#include <optional>

#include "platform/window_placement.h"

namespace platform::x11 {

struct Watch {
    WindowHandle window = 0;
    WindowGoneHandler handler;
};

// Who hears of a window's destruction (part of the BackendState).
struct WindowWatches {
    std::map<int, Watch> byId;
    int next = 1;
};

std::optional<Rect> windowRect(WindowHandle window);
std::optional<Rect> windowInsideRect(WindowHandle window);
bool declareClientArea(WindowHandle window, WindowHandle clientArea);
WindowHandle clientAreaOf(WindowHandle window);
bool setParentWindow(WindowHandle window, WindowHandle parent);
WindowHandle parentWindow(WindowHandle window);
bool moveWindow(WindowHandle window, int x, int y, int width, int height);
WindowHandle desktopWindow();
int watchWindowDestruction(WindowHandle window, WindowGoneHandler handler);
void stopWatchingWindow(int id);

// The destruction of a watched window; true when the event was one.
bool handleWindowWatchEvent(XEvent& event);

}  // namespace platform::x11
