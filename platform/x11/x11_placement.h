#pragma once
// The x11 backend of platform/window_placement.h.
#include <X11/Xlib.h>

#include <optional>

#include "platform/window_placement.h"

namespace platform::x11 {

std::optional<Rect> windowRect(WindowHandle window);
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
// Forgets every watch (the backend closes).
void forgetWindowWatches();

}  // namespace platform::x11
