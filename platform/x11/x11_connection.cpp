#include "x11/x11_connection.h"

#include <cstdlib>
#include <string>

#include "platform/errors.h"

namespace platform::x11 {
namespace {
Display* connection = nullptr;
Window wakeWindow = 0;
ErrorTrap* innermostTrap = nullptr;
}  // namespace

int trapHandler(Display*, XErrorEvent* event) {
    if (innermostTrap) {
        if (innermostTrap->code_ == 0) innermostTrap->code_ = event->error_code;
        return 0;
    }
    // An error outside a trap is reported, never fatal.
    reportError("X error " + std::to_string(event->error_code) + " (request " +
                std::to_string(event->request_code) + ")");
    return 0;
}

void connect() {
    if (connection) return;
    XInitThreads();
    const char* name = std::getenv("DISPLAY");
    connection = XOpenDisplay(nullptr);
    if (!connection)
        throw PlatformError(std::string("cannot open display \"") + (name ? name : "") +
                            "\": no X server (set DISPLAY, or run under Xvfb)");
    XSetErrorHandler(trapHandler);
    wakeWindow = XCreateWindow(connection, DefaultRootWindow(connection), -1, -1, 1, 1, 0, 0,
                               InputOnly, CopyFromParent, 0, nullptr);
}

void disconnect() {
    if (!connection) return;
    XDestroyWindow(connection, wakeWindow);
    wakeWindow = 0;
    XCloseDisplay(connection);
    connection = nullptr;
}

bool connected() { return connection != nullptr; }

Display* display() {
    if (!connection) throw PlatformError("the X11 backend is not open");
    return connection;
}

Window root() { return DefaultRootWindow(display()); }

void wakeWindowThread() {
    if (!connection) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = wakeWindow;
    event.xclient.format = 32;
    XSendEvent(connection, wakeWindow, False, 0, &event);
    XFlush(connection);
}

ErrorTrap::ErrorTrap() : outer_(innermostTrap) { innermostTrap = this; }

ErrorTrap::~ErrorTrap() {
    if (connection) XSync(connection, False);
    innermostTrap = outer_;
}

bool ErrorTrap::failed() {
    if (connection) XSync(connection, False);
    return code_ != 0;
}

}  // namespace platform::x11
