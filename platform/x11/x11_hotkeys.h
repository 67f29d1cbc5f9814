#pragma once
// The x11 backend of platform/hotkeys.h: passive key grabs on the root window.
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

struct Grab {
    WindowHandle window = 0;
    int id = 0;
    std::uint32_t modifiers = 0;  // as registered, for the message
    std::uint32_t virtualKey = 0;
    KeyCode keycode = 0;          // 0: the keyboard map has no key for it now, nothing grabbed
    unsigned mask = 0;            // X modifier mask without the lock variants
    std::vector<unsigned> grabbedMasks;  // mask with the lock variants of the map it was grabbed under
};

// The grabs of the open connection (part of its BackendState).
struct HotKeyState {
    std::vector<Grab> grabs;
};

// A grabbed key's press becomes the hotkey message; true when the event was one of ours.
bool handleHotKeyEvent(XEvent& event);
// The keyboard map changed: every grab moves to its key's new key code (and NumLock's new
// modifier). True when the event was a keyboard map change.
bool handleKeymapEvent(XEvent& event);

}  // namespace platform::x11
