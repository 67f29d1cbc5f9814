#pragma once
// The one reader of the layer's X event queue: each event goes to the facility it belongs to
// (hotkeys, the screen's size changes, watched windows' destruction, the clipboard's selection
// traffic); the wake-up messages end there.
#include <chrono>

namespace platform::x11 {

// When the connection's socket was last asked (part of the BackendState).
struct EventLook {
    unsigned looks = 0;
    std::chrono::steady_clock::time_point lastPoll;
};

// Reads and dispatches every event already queued or readable without blocking.
void dispatchPendingEvents();

// Events already read and queued, or (looked for at most every few hundred microseconds) data
// readable on the connection.
bool eventsMayBePending();

// The connection's descriptor; -1 when the backend is not open.
int eventSourceFd();

}  // namespace platform::x11
