#pragma once
// The memory backend of platform/window_pixels.h: the window's place on the memory desktop's
// screen picture, read under the desktop's lock.
#include "common/picture.h"
#include "platform/types.h"

namespace platform::memory {

bool readWindowPixels(WindowHandle window, int x1, int y1, int x2, int y2, common::Picture& out);

}  // namespace platform::memory
