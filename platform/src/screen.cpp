#include "platform/screen.h"

#include "src/internal.h"

namespace platform {

ScreenSize screenSize() { return backend().screenSize(); }
common::Picture captureScreen() { return backend().captureScreen(); }

}  // namespace platform
