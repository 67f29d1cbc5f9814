#include "x11/x11_input.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

#include "x11/x11_connection.h"

namespace platform::x11 {
namespace {
constexpr unsigned int kLeftButton = 1;
constexpr int kPrimaryScreen = 0;

// Every request goes out at once: the server handles one client's requests in order, so a move
// that is flushed before a press is applied before it.
void sendButton(bool pressed) {
    Display* d = display();
    XTestFakeButtonEvent(d, kLeftButton, pressed ? True : False, CurrentTime);
    XFlush(d);
}
}  // namespace

bool hasInputExtension(Display* display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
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

void waitMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform::x11
