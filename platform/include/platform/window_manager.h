#pragma once
// What the desktop's window manager decides for a top-level window, changed on the existing
// native window (never by making a new one, which would lose its id, its children and whatever
// other programs hold of it).
//
// Thread rule: the window thread.
#include "platform/types.h"

namespace platform {

// Keeps the window above ordinary windows (the system's topmost), or lets others cover it again.
// On X11 this is the _NET_WM_STATE_ABOVE state: asked of the window manager while the window is
// mapped, written for the next map otherwise; with no window manager the window is raised.
// False for a vanished window.
bool setWindowTopmost(WindowHandle window, bool topmost);
bool windowTopmost(WindowHandle window);

}  // namespace platform
