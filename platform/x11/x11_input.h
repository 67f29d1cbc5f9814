#pragma once
// The X11 side of synthetic mouse input: XTest fake events on the layer's connection.
#include <X11/Xlib.h>

#include <mutex>

#include "platform/types.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

// Where the last press happened while its first move to another point is still to be applied
// (part of the BackendState).
struct PressState {
    bool awaitsFirstMove = false;
    Point at;
};

// Whether our press holds the button, and whether the program is ending or stopped (no presses
// go out). The lock keeps a press and the release of another thread (the ending or stopping
// one) apart, so that no press can follow that release. Part of the BackendState: a backend
// that closes lets go of a button it holds.
struct ButtonState {
    std::mutex lock;
    bool held = false;
    bool ending = false;
    bool stopped = false;
};

// Synthetic input needs the server's XTEST extension. It is asked for at the first move, press
// or release, not when the backend opens: a program that only reads the desktop (the picture
// search inside its caller) needs none. Without it those calls throw PlatformError.

// Lets go of the button if our press holds it, and waits until the server has it.
void letGoOfButton(Display* display, ButtonState& button);

}  // namespace platform::x11
