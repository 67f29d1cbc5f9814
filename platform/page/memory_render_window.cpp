/*
 * Makes and removes the page control's window on the in-memory desktop; a failed creation is
 * reported with the parent's id in hex.
 */
#include <cstdio>
#include <string>

#include "memory/memory_desktop.h"
#include "page/render_window.h"
#include "platform/errors.h"

namespace platform::page::memory {

WindowHandle createRenderWindow(WindowHandle parent) {
    WindowHandle window = platform::memory::desktop().createWindow(parent, kRenderWindowClass);
    if (window == 0) {
        // The prefix, eight hex digits and the terminator take 11 bytes.
        char id[16];
        std::snprintf(id, sizeof id, "0x%x", parent);
        reportError(std::string("page control: no such window ") + id);
    }
    return window;
}

void destroyRenderWindow(WindowHandle window) { platform::memory::desktop().destroyWindow(window); }

}  // namespace platform::page::memory
