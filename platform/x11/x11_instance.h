#pragma once
// The x11 backend of platform/single_instance.h: a selection of the display per program as the
// place, client messages as the messages and their answers.
#include <X11/Xlib.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/single_instance.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

struct InstancePlace {
    Window window = 0;  // owns the selection while this process holds the place
    Atom selection = None;
    InstanceMessageHandler handler;
};

// The places this process holds (part of its BackendState), by program.
struct InstanceState {
    std::map<std::string, InstancePlace, std::less<>> places;
};

// A message to one of our places is handed to its handler and answered; a request to convert
// the place's selection is refused. True when the event was one of these.
bool handleInstanceEvent(XEvent& event);

// Destroys the places' windows (the backend closes).
void destroyInstanceWindows(Display* display, InstanceState& state);

}  // namespace platform::x11
