#include "x11/x11_input.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/errors.h"
#include "x11/x11_connection.h"

namespace platform::x11 {
namespace {
constexpr unsigned int kLeftButton = 1;
constexpr int kPrimaryScreen = 0;

// A window manager that focuses on click grabs the button over client windows synchronously:
// from a press until it lets the click through to the window, the server holds back every
// pointer event that follows, and when it plays them out they all carry the position the
// pointer has by then. A stroke's moves sent meanwhile would come out as one straight line, and
// a release followed by the next stroke's first move would come out after that move, with the
// button still held: a line joining the two strokes. So after a press the first move to another
// point, and every release, go on only once the server has applied them. The waits are bounded,
// so that a client that keeps the pointer frozen cannot stop the drawing.
constexpr auto kApplyWaitLimit = std::chrono::milliseconds(250);
constexpr auto kApplyPollInterval = std::chrono::microseconds(100);

struct PointerState {
    Point at;
    bool leftDown = false;
};

PointerState queryPointer(Display* d) {
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
    return PointerState{Point{rootX, rootY}, (mask & Button1Mask) != 0};
}

template <typename Applied>
void waitUntilApplied(Display* d, Applied applied) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kApplyWaitLimit;
    while (!applied(queryPointer(d)) && Clock::now() < deadline)
        std::this_thread::sleep_for(kApplyPollInterval);
}

// The connection's display, once the server is known to take synthetic input.
Display* inputDisplay() {
    BackendState& s = state();
    if (!s.hasXTest) {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        s.hasXTest = XTestQueryExtension(s.display, &eventBase, &errorBase, &major, &minor) != 0;
    }
    if (!*s.hasXTest)
        throw PlatformError("the X server has no XTEST extension: synthetic mouse input is not possible");
    return s.display;
}

// Every request goes out at once: the server handles one client's requests in order, so a move
// that is flushed before a press is applied before it.
void sendButton(bool pressed) {
    Display* d = inputDisplay();
    BackendState& s = state();
    ButtonState& b = s.button;
    std::lock_guard guard(b.lock);
    if (pressed && (b.ending || b.stopped)) return;
    XTestFakeButtonEvent(d, kLeftButton, pressed ? True : False, CurrentTime);
    XFlush(d);
    b.held = pressed;
}
}  // namespace


Point cursorPosition() { return queryPointer(display()).at; }

void setCursorPosition(Point p) {
    Display* d = inputDisplay();
    BackendState& s = state();
    XTestFakeMotionEvent(d, kPrimaryScreen, p.x, p.y, CurrentTime);
    XFlush(d);
    PressState& press = s.press;
    if (press.awaitsFirstMove && p != press.at) {
        press.awaitsFirstMove = false;
        // Held back, the pointer stays where it was pressed; let through, it leaves that point
        // (for a point beyond the screen's edge, to the edge).
        const Point pressedAt = press.at;
        waitUntilApplied(d, [pressedAt](const PointerState& pointer) { return pointer.at != pressedAt; });
    }
}

void pressLeftButton() {
    sendButton(true);
    PressState& press = state().press;
    press.at = queryPointer(display()).at;
    press.awaitsFirstMove = true;
}

void releaseLeftButton() {
    state().press.awaitsFirstMove = false;
    sendButton(false);
    waitUntilApplied(display(), [](const PointerState& s) { return !s.leftDown; });
}

bool leftButtonHeld() {
    ButtonState& b = state().button;
    std::lock_guard guard(b.lock);
    return b.held;
}

void letGoOfButton(Display* display, ButtonState& button) {
    std::lock_guard guard(button.lock);
    if (!button.held) return;
    XTestFakeButtonEvent(display, kLeftButton, False, CurrentTime);
    XSync(display, False);
    button.held = false;
}

void releaseHeldButtonForExit() {
    if (!connected()) return;
    BackendState& s = state();
    {
        std::lock_guard guard(s.button.lock);
        s.button.ending = true;
    }
    // The connection is shared with the window thread; Xlib serialises the threads' requests.
    letGoOfButton(s.display, s.button);
}

void holdBackPresses(bool stopped) {
    if (!connected()) return;
    BackendState& s = state();
    {
        std::lock_guard guard(s.button.lock);
        s.button.stopped = stopped;
    }
    if (stopped) letGoOfButton(s.display, s.button);
}

void waitMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform::x11
