#pragma once
// The memory backend of platform/window_placement.h: rectangles, client areas and reparenting
// on memory::desktop(); a destroyed window's watches are handed to the window thread.
#include <optional>

#include "platform/window_placement.h"

namespace platform::memory {

std::optional<Rect> windowRect(WindowHandle window);
bool declareClientArea(WindowHandle window, WindowHandle clientArea);
WindowHandle clientAreaOf(WindowHandle window);
bool setParentWindow(WindowHandle window, WindowHandle parent);
WindowHandle parentWindow(WindowHandle window);
bool moveWindow(WindowHandle window, int x, int y, int width, int height);
WindowHandle desktopWindow();
int watchWindowDestruction(WindowHandle window, WindowGoneHandler handler);
void stopWatchingWindow(int id);

}  // namespace platform::memory
