#pragma once
// The X11 side of synthetic mouse input: XTest fake events on the layer's connection.
#include <X11/Xlib.h>

#include "platform/types.h"

namespace platform::x11 {

// Where the last press happened while its first move to another point is still to be applied
// (part of the BackendState).
struct PressState {
    bool awaitsFirstMove = false;
    Point at;
};

// Synthetic input needs the server's XTEST extension. It is asked for at the first move, press
// or release, not when the backend opens: a program that only reads the desktop (the picture
// search inside its caller) needs none. Without it those calls throw PlatformError.

Point cursorPosition();
void setCursorPosition(Point p);
void pressLeftButton();
void releaseLeftButton();
void waitMilliseconds(int milliseconds);

}  // namespace platform::x11
