/*
 * Creates and destroys the unmapped 1 by 1 X window behind a page, with an error trap around the X
 * calls so that a window that is gone is handled here.
 */
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

#include "page/render_window.h"
#include "platform/errors.h"
#include "x11/x11_connection.h"

namespace platform::page::x11 {

WindowHandle createRenderWindow(WindowHandle parent) {
    namespace layer = platform::x11;
    Display* display = layer::display();
    Window parentWindow = parent ? parent : layer::root();
    layer::ErrorTrap trap;
    XSetWindowAttributes attributes{};
    // Xlib hands out an id without waiting for the server, so a bad parent shows only in the trap,
    // not in this value.
    Window window = XCreateWindow(display, parentWindow, 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                  CopyFromParent, 0, &attributes);
    std::string instance = "zorvex-page";
    std::string className = kRenderWindowClass;
    // The hint takes writable char pointers, hence the local strings, which must live until
    // XSetClassHint returns.
    XClassHint hint{instance.data(), className.data()};
    XSetClassHint(display, window, &hint);
    if (trap.failed()) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%x", parent);
        reportError(std::string("page control: no such window ") + id);
        return 0;
    }
    // Never mapped: the page is rendered for its document, not shown.
    return static_cast<WindowHandle>(window);
}

void destroyRenderWindow(WindowHandle window) {
    if (!platform::x11::connected()) return;
    platform::x11::ErrorTrap trap;  // it may have gone with its parent
    XDestroyWindow(platform::x11::display(), window);
    trap.failed();
}

}  // namespace platform::page::x11
