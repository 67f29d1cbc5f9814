#pragma once
// The memory backend of platform/window_manager.h: a flag on the memory desktop's window.
#include "platform/types.h"

namespace platform::memory {

bool setWindowTopmost(WindowHandle window, bool topmost);
bool windowTopmost(WindowHandle window);

}  // namespace platform::memory
