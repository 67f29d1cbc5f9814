#include "x11/x11_events.h"

#include "x11/x11_clipboard.h"
#include "x11/x11_connection.h"
#include "x11/x11_hotkeys.h"

namespace platform::x11 {

void dispatchPendingEvents() {
    // A hotkey's handler may close the backend: the connection is asked for again each time.
    while (connected() && XPending(display()) > 0) {
        XEvent event;
        XNextEvent(display(), &event);
        if (handleHotKeyEvent(event)) continue;
        handleClipboardEvent(event);
    }
}

int eventSourceFd() { return connected() ? ConnectionNumber(display()) : -1; }

}  // namespace platform::x11
