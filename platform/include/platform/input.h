#pragma once
// Synthetic mouse input and the waits between moves.
//
// Thread rule: the window thread (the layer's connection is the window thread's), except
// releaseHeldButtonForExit().
#include "platform/types.h"

namespace platform {

Point cursorPosition();
void setCursorPosition(Point p);
// The left button at the cursor's current position; every earlier move reaches the desktop first.
void pressLeftButton();
void releaseLeftButton();
// A button held down outlives the program that pressed it. Releases the left button if this
// program holds it down, and from then on sends no more presses: the program is ending. Safe to
// call from any thread (a signal-watching one) while the window thread is drawing.
void releaseHeldButtonForExit();
// Waits; 0 or less returns at once.
void waitMilliseconds(int milliseconds);

}  // namespace platform
