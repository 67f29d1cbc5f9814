#include "page/render_window.h"

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/hidden_windows.h"

namespace platform::page {

WindowHandle createRenderWindow(WindowHandle parent) {
    WindowHandle window = createHiddenWindow(parent, "zorvex-page", kRenderWindowClass);
    if (window == 0 && activeBackend() != BackendKind::Closed) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%x", parent);
        reportError(ErrorKind::Page, std::string("page control: no such window ") + id);
    }
    return window;
}

void destroyRenderWindow(WindowHandle window) { destroyHiddenWindow(window); }

}  // namespace platform::page
