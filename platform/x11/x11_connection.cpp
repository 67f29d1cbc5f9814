#include "x11/x11_connection.h"

#include <cstdlib>
#include <string>

#include "platform/errors.h"
#include "x11/x11_clipboard_server.h"
#include "x11/x11_window_pixels.h"

namespace platform::x11 {
namespace {
std::unique_ptr<BackendState> current;
// Xlib's error handler takes no context of ours: the innermost trap is found here.
ErrorTrap* innermostTrap = nullptr;
// The traps of the layer's other connections, per thread.
thread_local ConnectionErrorTrap* innermostConnectionTrap = nullptr;
}  // namespace

int trapHandler(Display* display, XErrorEvent* event) {
    // A window's pixels are read, and what we own on the clipboard is served, on connections of
    // their own, from other threads: their errors belong to the trap of the thread that sent.
    for (ConnectionErrorTrap* trap = innermostConnectionTrap; trap; trap = trap->outer_) {
        if (trap->display_ != display) continue;
        if (trap->code_ == 0) trap->code_ = event->error_code;
        return 0;
    }
    // The clipboard server's connection never reaches the backend's traps.
    if (isClipboardServerConnection(display)) return 0;
    if (innermostTrap) {
        if (innermostTrap->code_ == 0) innermostTrap->code_ = event->error_code;
        return 0;
    }
    // An error outside a trap is reported, never fatal.
    reportError(ErrorKind::Desktop, "X error " + std::to_string(event->error_code) + " (request " +
                std::to_string(event->request_code) + ")");
    return 0;
}

Atom AtomCache::operator()(const char* name) {
    auto found = atoms_.find(std::string_view(name));
    if (found != atoms_.end()) return found->second;
    Atom value = XInternAtom(display_, name, False);
    atoms_.emplace(name, value);
    return value;
}

BackendState::BackendState() {
    XInitThreads();
    const char* name = std::getenv("DISPLAY");
    display = XOpenDisplay(nullptr);
    if (!display)
        throw PlatformError(std::string("cannot open display \"") + (name ? name : "") +
                            "\": no X server (set DISPLAY, or run under Xvfb)");
    XSetErrorHandler(trapHandler);
    atoms = AtomCache(display);
    wakeWindow = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
                               CopyFromParent, 0, nullptr);
}

BackendState::~BackendState() {
    letGoOfButton(display, button);
    if (clipboard.window) XDestroyWindow(display, clipboard.window);
    destroyInstanceWindows(display, instances);
    XDestroyWindow(display, wakeWindow);
    XCloseDisplay(display);
}

void openBackendState() {
    if (!current) current = std::make_unique<BackendState>();
}

void destroyBackendState() {
    closeWindowPixelsConnection();
    // Forgotten first, so that nothing reaches the connection while it closes.
    std::unique_ptr<BackendState> closing = std::move(current);
    closing.reset();
}

bool connected() { return current != nullptr; }

BackendState& state() {
    if (!current) throw PlatformError("the X11 backend is not open");
    return *current;
}

Display* display() { return state().display; }

Window root() { return DefaultRootWindow(display()); }

Atom atom(const char* name) { return state().atoms(name); }

void wakeWindowThread() {
    BackendState* s = current.get();
    if (!s) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = s->wakeWindow;
    event.xclient.format = 32;
    XSendEvent(s->display, s->wakeWindow, False, 0, &event);
    XFlush(s->display);
}

ErrorTrap::ErrorTrap() : outer_(innermostTrap) { innermostTrap = this; }

ErrorTrap::~ErrorTrap() {
    if (current) XSync(current->display, False);
    innermostTrap = outer_;
}

bool ErrorTrap::failed() {
    if (current) XSync(current->display, False);
    return code_ != 0;
}

ConnectionErrorTrap::ConnectionErrorTrap(Display* display) : display_(display), outer_(innermostConnectionTrap) {
    innermostConnectionTrap = this;
}

ConnectionErrorTrap::~ConnectionErrorTrap() {
    XSync(display_, False);
    innermostConnectionTrap = outer_;
}

bool ConnectionErrorTrap::failed() {
    XSync(display_, False);
    return code_ != 0;
}

int ConnectionErrorTrap::takeError() {
    XSync(display_, False);
    const int error = code_;
    code_ = 0;
    return error;
}

}  // namespace platform::x11
