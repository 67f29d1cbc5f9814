#pragma once
// The x11 backend of platform/screen.h: the root window of the default screen.
#include "common/picture.h"
#include "platform/screen.h"

namespace platform::x11 {

ScreenSize screenSize();
common::Picture captureScreen();

}  // namespace platform::x11
