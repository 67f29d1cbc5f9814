#pragma once
// The one reader of the layer's X event queue: each event goes to the facility it belongs to
// (hotkeys, the clipboard's selection traffic); the wake-up messages end there.
namespace platform::x11 {

// Reads and dispatches every event already queued or readable without blocking.
void dispatchPendingEvents();

// The connection's descriptor; -1 when the backend is not open.
int eventSourceFd();

}  // namespace platform::x11
