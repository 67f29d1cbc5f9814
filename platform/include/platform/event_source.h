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

}  // namespace platform
