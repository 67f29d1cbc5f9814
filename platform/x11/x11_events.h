#pragma once
// One reader of the layer's X event queue, many handlers: each x11 facility adds the handler of
// its own events (hotkeys, selection requests, ...).
#include <X11/Xlib.h>
#include <functional>

namespace platform::x11 {

// Returns true when it handled the event.
using EventHandler = std::function<bool(XEvent& event)>;

int addEventHandler(EventHandler handler);
void removeEventHandler(int id);

// Reads and dispatches every event already queued or readable without blocking.
void dispatchPendingEvents();

// Events already read and queued, or (looked for at most every few hundred microseconds) data
// readable on the connection.
bool eventsMayBePending();

}  // namespace platform::x11
