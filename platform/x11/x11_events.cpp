#include "x11/x11_events.h"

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

}  // namespace platform::x11

namespace platform {

int eventSourceFd() {
    if (activeBackend() != BackendKind::X11 || !x11::connected()) return -1;
    return ConnectionNumber(x11::display());
}

}  // namespace platform
