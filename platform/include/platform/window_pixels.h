#pragma once
// What the player sees of a window: its pixels as they show on the screen now, read for a
// rectangle of the window.
//
// Thread rule: any thread, at any time while the desktop is open (the x11 backend reads on a
// connection of its own, under a lock). While no desktop is open it answers false.
#include "common/picture.h"
#include "platform/types.h"

namespace platform {

// What the player sees of the window in the rectangle (window pixels, x1,y1 top-left inclusive,
// x2,y2 bottom-right exclusive), read from the screen where the window is now: what covers the
// window shows, and parts off the screen read as black. out becomes (x2 - x1) x (y2 - y1).
// False, with out untouched, for a vanished window, an empty rectangle or one wider or higher
// than kWindowPixelsLargest.
bool readWindowPixels(WindowHandle window, int x1, int y1, int x2, int y2, common::Picture& out);

inline constexpr int kWindowPixelsLargest = 16384;

}  // namespace platform
