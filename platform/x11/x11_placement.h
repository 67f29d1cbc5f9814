#pragma once
// The x11 backend of platform/window_placement.h.
#include <X11/Xlib.h>

#include <map>
#include <optional>

#include "platform/window_placement.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

struct Watch {
    WindowHandle window = 0;
    WindowGoneHandler handler;
};

// Who hears of a window's destruction (part of the BackendState).
struct WindowWatches {
    std::map<int, Watch> byId;
    int next = 1;
};

// The destruction of a watched window; true when the event was one.
bool handleWindowWatchEvent(XEvent& event);

}  // namespace platform::x11
