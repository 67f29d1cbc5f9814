#include "x11/x11_events.h"

#include <poll.h>

#include "x11/x11_clipboard.h"
#include "x11/x11_connection.h"
#include "x11/x11_hotkeys.h"
#include "x11/x11_instance.h"
#include "x11/x11_placement.h"
#include "x11/x11_screen.h"

namespace platform::x11 {

void dispatchEvents() {
    // A hotkey's or a screen size's handler may close the backend: the connection is asked for again each time.
    while (connected() && XPending(display()) > 0) {
        XEvent event;
        XNextEvent(display(), &event);
        if (handleHotKeyEvent(event) || handleKeymapEvent(event) || handleInstanceEvent(event) || handleScreenEvent(event) || handleWindowWatchEvent(event)) continue;
        handleClipboardEvent(event);
    }
}

bool eventsMayBePending() {
    if (!connected()) return false;
    BackendState& s = state();
    if (XQLength(s.display) > 0) return true;
    // A clipboard read waits for another owner, which may be this program's own toolkit: its
    // events must run for the answer to come.
    if (s.clipboard.transfer.waiting) return true;
    // The socket is asked only now and then: a system call at every pixel position of a scan
    // would cost more than the scan.
    using Clock = std::chrono::steady_clock;
    constexpr unsigned kLooksPerClockRead = 64;
    constexpr auto kPollInterval = std::chrono::microseconds(250);
    EventLook& look = s.eventLook;
    if (++look.looks % kLooksPerClockRead != 0) return false;
    const auto now = Clock::now();
    if (now - look.lastPoll < kPollInterval) return false;
    look.lastPoll = now;
    pollfd connection{ConnectionNumber(s.display), POLLIN, 0};
    return ::poll(&connection, 1, 0) > 0;
}

int eventSourceFd() { return connected() ? ConnectionNumber(display()) : -1; }

}  // namespace platform::x11
