#pragma once
// The X11 side of synthetic mouse input: XTest fake events on the layer's connection.
#include "platform/types.h"

namespace platform::x11 {

// Throws PlatformError when the server lacks the XTEST extension; run when the backend opens,
// so that a desktop that cannot take synthetic input is refused at start.
void requireInputExtension();

Point cursorPosition();
void setCursorPosition(Point p);
void pressLeftButton();
void releaseLeftButton();
void releaseHeldButtonForExit();
void waitMilliseconds(int milliseconds);

}  // namespace platform::x11
