#pragma once
// The x11 backend of platform/window_pixels.h. Worker threads read while the window thread uses
// the layer's connection, so the reads go over a connection of their own, one read at a time,
// opened at the first read and closed with the backend. X errors of a window that vanishes
// meanwhile are caught for the reading thread alone.
#include <X11/Xlib.h>

#include "common/picture.h"
#include "platform/types.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

// The backend's close.
void closeWindowPixelsConnection();

}  // namespace platform::x11
