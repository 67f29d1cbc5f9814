#pragma once
// Placing a window inside another program's window, as the system's child windows are: the
// window's rectangle, a program's client area, reparenting and moving, the desktop's icon view,
// and a watch that tells when a window is gone.
//
// On X11 a program's client area is the child window that the program declared as such (the
// area below its menu bar); a window without one is its own client area. Positions given to
// moveWindow are in the parent's client area, or on the screen for a top-level window.
//
// Thread rule: the window thread (a watch's handler runs there too).
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/types.h"

namespace platform {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;   // left + width
    std::int32_t bottom = 0;  // top + height
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The window's rectangle in screen pixels; a top-level window framed by a window manager
// counts its frame. Nothing for a vanished window.
std::optional<Rect> windowRect(WindowHandle window);
// Where the window's own pixels show on the screen: its inside, without border or frame (window
// pixel 0,0 is the rectangle's top-left). Nothing for a vanished window.
std::optional<Rect> windowInsideRect(WindowHandle window);

// Declares clientArea (a child of window) as window's client area, for programs that embed
// themselves there. False when either window is gone.
bool declareClientArea(WindowHandle window, WindowHandle clientArea);
// The declared client area of window, else window itself; 0 for a vanished window.
WindowHandle clientAreaOf(WindowHandle window);

// Makes window a child of parent's client area (parent 0: a top-level window of the desktop),
// at (0, 0) there. False when either window is gone.
bool setParentWindow(WindowHandle window, WindowHandle parent);
// The window that window is a child of (its parent's client area); 0 for a top-level window.
WindowHandle parentWindow(WindowHandle window);

// Moves and sizes the window; x, y in its parent's client area (the screen for a top-level
// window). False for a vanished window.
bool moveWindow(WindowHandle window, int x, int y, int width, int height);

// The desktop's icon view: the first top-level window of the desktop type
// (_NET_WM_WINDOW_TYPE_DESKTOP on X11); 0 when no desktop program runs.
WindowHandle desktopWindow();

// Calls handler on the window thread once window is destroyed (also when it was gone already).
// Returns an id for stopWatchingWindow; 0 when the desktop cannot watch.
using WindowGoneHandler = std::function<void(WindowHandle window)>;
int watchWindowDestruction(WindowHandle window, WindowGoneHandler handler);
void stopWatchingWindow(int id);

}  // namespace platform
