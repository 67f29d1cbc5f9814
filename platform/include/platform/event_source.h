#pragma once
// The layer's own window events (hotkeys, clipboard requests, ...) arrive on its own connection
// to the desktop. A program's window thread watches eventSourceFd() (and calls
// dispatchPlatformEvents() before it blocks, since events may already sit in the queue) so that
// they are served while the window thread runs.
//
// Thread rule: the window thread.
namespace platform {

// The descriptor to watch for readability; -1 when the backend has none (memory, closed).
int eventSourceFd();

// Handles every event that is pending now, without blocking. Cheap when nothing is pending.
void dispatchPlatformEvents();

// A cheaper look for loops that let events run at every step (the drawing scan): true when
// dispatchPlatformEvents() may find work (a posted task, events already read from the
// connection, readable data on it, looked for at most every few hundred microseconds), and
// after any synthetic mouse input since the last look, since input takes time in which anything
// may have arrived. False means there is nothing to run now.
bool platformEventsMayBePending();

}  // namespace platform
