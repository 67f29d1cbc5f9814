#pragma once
// The desktop's screenshot service: the XDG desktop portal's Screenshot interface on the session
// bus, which a Wayland desktop offers to programs that may not read the screen themselves.
#include <chrono>

#include "common/picture.h"

namespace platform {

// The whole screen, taken by the service without asking the player for a region (not
// interactive); the service's file is removed once read. Throws ScreenCaptureError:
// ServerRefused when there is no session bus or no service on it, ServiceRefused when the
// service or the player refuses, ServiceFailed when no readable picture comes within limit.
common::Picture portalScreenshot(std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace platform
