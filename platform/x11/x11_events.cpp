#include "x11/x11_events.h"

#include <poll.h>

#include <chrono>
#include <map>

#include "platform/backend.h"
#include "platform/event_source.h"
#include "x11/x11_connection.h"

namespace platform::x11 {
namespace {
std::map<int, EventHandler>& handlers() {
    static std::map<int, EventHandler> table;
    return table;
}
int nextId = 1;
}  // namespace

int addEventHandler(EventHandler handler) {
    int id = nextId++;
    handlers().emplace(id, std::move(handler));
    return id;
}

void removeEventHandler(int id) { handlers().erase(id); }

void dispatchPendingEvents() {
    if (!connected()) return;
    Display* d = display();
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        // A handler may add or remove handlers: walk a copy.
        auto snapshot = handlers();
        for (auto& [id, handler] : snapshot)
            if (handler(event)) break;
    }
}

bool eventsMayBePending() {
    if (!connected()) return false;
    Display* d = display();
    if (XQLength(d) > 0) return true;
    // The socket is asked only now and then: a system call at every pixel position of a scan
    // would cost more than the scan.
    using Clock = std::chrono::steady_clock;
    constexpr unsigned kLooksPerClockRead = 64;
    constexpr auto kPollInterval = std::chrono::microseconds(250);
    static unsigned looks = 0;
    static Clock::time_point lastPoll;
    if (++looks % kLooksPerClockRead != 0) return false;
    const auto now = Clock::now();
    if (now - lastPoll < kPollInterval) return false;
    lastPoll = now;
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    return ::poll(&connection, 1, 0) > 0;
}

}  // namespace platform::x11

namespace platform {

int eventSourceFd() {
    if (activeBackend() != BackendKind::X11 || !x11::connected()) return -1;
    return ConnectionNumber(x11::display());
}

}  // namespace platform
