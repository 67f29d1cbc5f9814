#include "platform/window_manager.h"

#include "memory/memory_window_manager.h"
#include "platform/backend.h"
#include "x11/x11_window_manager.h"

namespace platform {

bool setWindowTopmost(WindowHandle window, bool topmost) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::setWindowTopmost(window, topmost);
        case BackendKind::Memory: return memory::setWindowTopmost(window, topmost);
        case BackendKind::Closed: break;
    }
    return false;
}

bool windowTopmost(WindowHandle window) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::windowTopmost(window);
        case BackendKind::Memory: return memory::windowTopmost(window);
        case BackendKind::Closed: break;
    }
    return false;
}

}  // namespace platform
