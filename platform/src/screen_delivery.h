#pragma once
// How a backend hands a new screen size to the program's handler (platform/screen.h).
#include "platform/screen.h"

namespace platform {

void deliverScreenSize(ScreenSize size);

}  // namespace platform
