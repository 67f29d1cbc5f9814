#pragma once
// Synthetic mouse input and the waits between moves.
//
// Thread rule: the window thread (the layer's connection is the window thread's), except
// releaseHeldButtonForExit(), releaseHeldButtonForStop() and resumePressesAfterStop().
#include "platform/types.h"

namespace platform {

Point cursorPosition();
// The top-level window the pointer is over as the desktop's server sees it; 0 over the bare
// desktop. On XWayland, also 0 while the pointer is over a window of the compositor's own (a
// native Wayland window), which no X input reaches.
WindowHandle windowUnderPointer();
void setCursorPosition(Point p);
// The left button at the cursor's current position; every earlier move reaches the desktop first.
void pressLeftButton();
void releaseLeftButton();
// Whether a press of this program holds the left button now. A drawing asks it to learn that its
// press was let go behind its back (the program was stopped meanwhile).
bool leftButtonHeld();
// A button held down outlives the program that pressed it. Releases the left button if this
// program holds it down, and from then on sends no more presses: the program is ending. Safe to
// call from any thread (a signal-watching one) while the window thread is drawing.
void releaseHeldButtonForExit();
// A stopped program (SIGTSTP) must not hold the button either: the player's mouse would stay
// pressed for as long as it sleeps. Releases the left button if this program holds it down, and
// drops every press until resumePressesAfterStop(). Safe to call from any thread.
void releaseHeldButtonForStop();
void resumePressesAfterStop();
// Waits; 0 or less returns at once.
void waitMilliseconds(int milliseconds);

}  // namespace platform
