#include "x11/x11_input.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/backend.h"
#include "platform/errors.h"
#include "x11/x11_connection.h"

namespace platform::x11 {
namespace {
constexpr unsigned int kLeftButton = 1;
constexpr int kPrimaryScreen = 0;

// Whether our press holds the button, and whether the program is ending (no more presses). The
// lock keeps a press and the ending release of another thread apart, so that no press can follow
// that release.
struct ButtonState {
    std::mutex lock;
    bool held = false;
    bool ending = false;
};

ButtonState& button() {
    static ButtonState state;
    return state;
}

// A backend that closes lets go of a button it holds: whatever way the program ends, the player's
// mouse is free again.
void releaseOnClose() {
    ButtonState& b = button();
    std::lock_guard guard(b.lock);
    if (b.held && connected()) {
        XTestFakeButtonEvent(display(), kLeftButton, False, CurrentTime);
        XSync(display(), False);
    }
    b.held = false;
    b.ending = false;
}

// Every request goes out at once: the server handles one client's requests in order, so a move
// that is flushed before a press is applied before it.
void sendButton(bool pressed) {
    Display* d = display();
    ButtonState& b = button();
    std::lock_guard guard(b.lock);
    if (pressed && b.ending) return;
    if (pressed && !b.held) onBackendClose(releaseOnClose);
    XTestFakeButtonEvent(d, kLeftButton, pressed ? True : False, CurrentTime);
    XFlush(d);
    b.held = pressed;
}
}  // namespace

void requireInputExtension() {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display(), &eventBase, &errorBase, &major, &minor))
        throw PlatformError(
            "the X server has no XTEST extension: synthetic mouse input is not possible");
}

Point cursorPosition() {
    Display* d = display();
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(d, root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
    return Point{rootX, rootY};
}

void setCursorPosition(Point p) {
    Display* d = display();
    XTestFakeMotionEvent(d, kPrimaryScreen, p.x, p.y, CurrentTime);
    XFlush(d);
}

void pressLeftButton() { sendButton(true); }
void releaseLeftButton() { sendButton(false); }

void releaseHeldButtonForExit() {
    ButtonState& b = button();
    std::lock_guard guard(b.lock);
    b.ending = true;
    if (!b.held || !connected()) return;
    // The connection is shared with the window thread; Xlib serialises the threads' requests.
    Display* d = display();
    XTestFakeButtonEvent(d, kLeftButton, False, CurrentTime);
    XSync(d, False);
    b.held = false;
}

void waitMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform::x11
