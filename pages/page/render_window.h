#pragma once
// The page control's render window, of class "Internet Explorer_Server": a hidden child window
// made by the active backend (on X11 an unmapped window on the layer's connection, in memory a
// window of the memory desktop).
#include "common/program_seams.h"
#include "platform/types.h"

namespace platform::page {

inline constexpr const char* kRenderWindowClass = common::seams::kRenderWindowClass.data();

// 0 when the window cannot be made (no backend open, or parent no longer exists).
WindowHandle createRenderWindow(WindowHandle parent);
void destroyRenderWindow(WindowHandle window);

}  // namespace platform::page
