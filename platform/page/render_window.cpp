#include "page/render_window.h"

#include "platform/backend.h"

namespace platform::page {

WindowHandle createRenderWindow(WindowHandle parent) {
    switch (activeBackend()) {
    case BackendKind::X11: return x11::createRenderWindow(parent);
    case BackendKind::Memory: return memory::createRenderWindow(parent);
    default: return 0;
    }
}

void destroyRenderWindow(WindowHandle window) {
    if (window == 0) return;
    switch (activeBackend()) {
    case BackendKind::X11: x11::destroyRenderWindow(window); break;
    case BackendKind::Memory: memory::destroyRenderWindow(window); break;
    default: break;
    }
}

}  // namespace platform::page
