#pragma once
// Hidden windows: never shown, made for other programs to find by their class (the page
// control's render window, which the picture search looks for below the console).
//
// Thread rule: the window thread.
#include <string_view>

#include "platform/types.h"

namespace platform {

// A hidden child window of parent (0: the desktop) with the given instance and class names; 0
// when parent is gone or no desktop is open.
WindowHandle createHiddenWindow(WindowHandle parent, std::string_view instanceName, std::string_view className);

// Tolerates a window that is gone already.
void destroyHiddenWindow(WindowHandle window);

}  // namespace platform
