#pragma once
// The x11 backend of platform/window_manager.h: the EWMH window states.
#include "platform/types.h"

namespace platform::x11 {

bool setWindowTopmost(WindowHandle window, bool topmost);
bool windowTopmost(WindowHandle window);

}  // namespace platform::x11
