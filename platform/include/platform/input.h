#pragma once
// Synthetic mouse input and the waits between moves.
//
// Thread rule: the window thread (the layer's connection is the window thread's).
#include "platform/types.h"

namespace platform {

Point cursorPosition();
void setCursorPosition(Point p);
// The left button at the cursor's current position; every earlier move reaches the desktop first.
void pressLeftButton();
void releaseLeftButton();
// Waits; 0 or less returns at once.
void waitMilliseconds(int milliseconds);

}  // namespace platform
