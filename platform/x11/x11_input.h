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

// Whether the server can take synthetic input; asked when the backend opens, so that a desktop
// that cannot is refused at start.
bool hasInputExtension(Display* display);

Point cursorPosition();
void setCursorPosition(Point p);
void pressLeftButton();
void releaseLeftButton();
void waitMilliseconds(int milliseconds);

}  // namespace platform::x11
