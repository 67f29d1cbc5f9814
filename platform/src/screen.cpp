#include "platform/screen.h"

#include "memory/memory_screen.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "src/screen_delivery.h"
#include "x11/x11_screen.h"

namespace platform {
namespace {
ScreenSizeHandler& handlerSlot() {
    static ScreenSizeHandler handler;
    return handler;
}
}  // namespace

void setScreenSizeHandler(ScreenSizeHandler handler) {
    handlerSlot() = std::move(handler);
    // X11 reports changes only once it is asked to watch them.
    if (activeBackend() == BackendKind::X11) x11::screenSize();
}

void deliverScreenSize(ScreenSize size) {
    // A copy: the handler may replace itself.
    ScreenSizeHandler handler = handlerSlot();
    if (handler) handler(size);
}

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
