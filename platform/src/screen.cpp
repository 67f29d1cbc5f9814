#include "platform/screen.h"

#include "memory/memory_screen.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "x11/x11_screen.h"

namespace platform {

ScreenSize screenSize() {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::screenSize();
        case BackendKind::Memory: return memory::screenSize();
        case BackendKind::Closed: break;
    }
    return {};
}

common::Picture captureScreen() {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::captureScreen();
        case BackendKind::Memory: return memory::captureScreen();
        case BackendKind::Closed: break;
    }
    throw PlatformError("no desktop is open for a screen capture");
}

}  // namespace platform
