#pragma once
// The one reader of the layer's X event queue: each event goes to the facility it belongs to
// (hotkeys, the screen's size changes, watched windows' destruction, the clipboard's selection
// traffic); the wake-up messages end there.
#include <chrono>
#include "x11/x11_entries.h"

namespace platform::x11 {

// When the connection's socket was last asked (part of the BackendState).
struct EventLook {
    unsigned looks = 0;
    std::chrono::steady_clock::time_point lastPoll;
};

}  // namespace platform::x11
