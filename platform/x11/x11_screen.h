#pragma once
// The x11 backend of platform/screen.h: the root window of the default screen.
#include <X11/Xlib.h>

#include "common/picture.h"
#include "platform/screen.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

// Xlib keeps the screen's size from when it connected; the layer follows the changes itself,
// from the first use on (part of the BackendState).
struct ScreenWatch {
    bool watching = false;
    int randrEventBase = -1;
    ScreenSize size;
};

// A RandR change of the screen's size; true when the event was one.
bool handleScreenEvent(XEvent& event);

}  // namespace platform::x11
