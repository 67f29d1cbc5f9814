#include "page/render_window.h"

#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "src/internal.h"

namespace platform::page {

WindowHandle createRenderWindow(WindowHandle parent) {
    const BackendTable& desktop = backend();
    WindowHandle window = desktop.createHiddenWindow(parent, "zorvex-page", kRenderWindowClass);
    if (window == 0 && desktop.kind != BackendKind::Closed) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%x", parent);
        reportError(ErrorKind::Page, std::string("page control: no such window ") + id);
    }
    return window;
}

void destroyRenderWindow(WindowHandle window) { backend().destroyHiddenWindow(window); }

}  // namespace platform::page
