// The x11 backend of platform/window_manager.h: the EWMH window states.
#include "x11/x11_entries.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "x11/x11_connection.h"
#include "x11/x11_properties.h"
#include "x11/x11_windows.h"

namespace platform::x11 {
namespace {

// The 32-bit items of a property of that type (none when it is missing); false for a vanished
// window.
bool readItems(Window window, const char* property, Atom wanted, std::vector<long>& items) {
    items = readLongItems(window, atom(property), wanted);
    return !items.empty() || isWindow(static_cast<WindowHandle>(window));
}

bool readStates(Window window, std::vector<Atom>& states) {
    std::vector<long> items;
    if (!readItems(window, "_NET_WM_STATE", XA_ATOM, items)) return false;
    states.assign(items.begin(), items.end());
    return true;
}

// A window manager that follows EWMH announces itself with a check window on the root.
bool windowManagerRuns() {
    std::vector<long> check;
    if (!readItems(root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, check) || check.size() != 1) return false;
    ErrorTrap trap;
    XWindowAttributes attributes;
    bool alive = XGetWindowAttributes(display(), static_cast<Window>(check.front()), &attributes) != 0;
    return !trap.failed() && alive;
}

}  // namespace

bool setWindowTopmost(WindowHandle window, bool topmost) {
    if (window == 0) return false;
    Display* d = display();
    XWindowAttributes attributes;
    {
        ErrorTrap trap;
        if (!XGetWindowAttributes(d, window, &attributes) || trap.failed()) return false;
    }
    const Atom state = atom("_NET_WM_STATE");
    const Atom above = atom("_NET_WM_STATE_ABOVE");
    const bool managed = windowManagerRuns();
    if (managed && attributes.map_state != IsUnmapped) {
        // A mapped window's state belongs to the window manager: ask it.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = topmost ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
        event.xclient.data.l[1] = static_cast<long>(above);
        event.xclient.data.l[2] = 0;
        event.xclient.data.l[3] = 1;  // a normal application asks
        ErrorTrap trap;
        XSendEvent(d, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        return !trap.failed();
    }
    // Unmapped (the window manager reads the state at the next map) or unmanaged: the property
    // is ours to write.
    std::vector<Atom> states;
    if (!readStates(window, states)) return false;
    states.erase(std::remove(states.begin(), states.end(), above), states.end());
    if (topmost) states.push_back(above);
    std::vector<long> values(states.begin(), states.end());
    ErrorTrap trap;
    XChangeProperty(d, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    // Nobody keeps an unmanaged window above the others: it is raised now, as far as it can be.
    if (topmost && !managed && attributes.map_state != IsUnmapped) XRaiseWindow(d, window);
    return !trap.failed();
}

bool windowTopmost(WindowHandle window) {
    std::vector<Atom> states;
    if (window == 0 || !readStates(window, states)) return false;
    return std::find(states.begin(), states.end(), atom("_NET_WM_STATE_ABOVE")) != states.end();
}

}  // namespace platform::x11
