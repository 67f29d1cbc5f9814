#pragma once
// Windows made by the program's toolkit (Qt) become windows of the layer: on X11 the toolkit's
// native window id is the handle, and it gets the class name the system's windows carry
// (WM_CLASS); on the memory desktop a top-level window of that class stands for it.
//
// Thread rule: the window thread.
#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace platform {

// Call first in a program's main(), before its QApplication exists: the toolkit then talks to
// the X server the layer uses (xcb; under a Wayland session through XWayland) and scales
// nothing, so that every size and position is in screen pixels as the windows' layouts give them,
// whatever the desktop's scale settings or Xft.dpi say.
void prepareToolkitForDesktop();

// nativeId: the toolkit's native window id (ignored by the memory desktop). Returns the handle
// to use with the other facilities, 0 when the window is gone.
WindowHandle adoptToolkitWindow(std::uintptr_t nativeId, std::string_view className,
                                std::string_view title = {});

// Sets the class part of WM_CLASS (the instance part is the program's name). False for a
// vanished window.
bool setWindowClassName(WindowHandle window, std::string_view className);

}  // namespace platform
