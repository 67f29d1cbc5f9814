#pragma once
// The x11 backend's part of platform/session.h, and the window under the pointer of
// platform/input.h: what the X server itself tells.
#include "platform/session.h"
#include "platform/types.h"

namespace platform::x11 {

// xwayland and screenReadable; wayland is left to the layer.
DesktopSession displaySession();

WindowHandle windowUnderPointer();

}  // namespace platform::x11
