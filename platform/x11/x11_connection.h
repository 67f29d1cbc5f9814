#pragma once
// The layer's own connection to the X server, shared by every x11 facility of the process.
#include <X11/Xlib.h>

namespace platform::x11 {

// Connects to $DISPLAY; throws PlatformError ("cannot open display ...") when there is none.
void connect();
void disconnect();
bool connected();

// The open connection; throws PlatformError when the x11 backend is not open.
Display* display();
Window root();

// Sends the layer's own wake-up message so that a window thread watching the connection wakes
// and runs posted tasks. Safe from any thread.
void wakeWindowThread();

// Traps X errors for its lifetime, so that a window that vanishes meanwhile is
// "no such window" for the caller and never a crash. Nested traps are allowed; only one
// thread uses the connection at a time.
class ErrorTrap {
public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to answer every request sent so far, then tells whether one failed.
    bool failed();
    // The first error code caught (0 when none).
    int errorCode() const { return code_; }

private:
    friend int trapHandler(Display*, XErrorEvent*);
    ErrorTrap* outer_;
    int code_ = 0;
};

}  // namespace platform::x11
