#pragma once
// The kind of desktop session the programs run in. On a Wayland desktop they run through
// XWayland: only X windows can be reached (drawn into, read, given global hotkeys), the
// compositor places windows by its own rules, and the X server may refuse to read the screen as
// a whole (rootless XWayland keeps no image of the root window).
//
// Thread rule: the window thread.
namespace platform {

struct DesktopSession {
    bool wayland = false;          // WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland"
    bool xwayland = false;         // the X server is XWayland
    bool screenReadable = true;    // the X server gives the image of the whole screen
};

// Asked of the desktop now: the environment, and the X server for the rest. While no desktop is
// open: the environment alone, with an unreadable screen.
DesktopSession desktopSession();

// True when the programs reach only the X windows of the desktop: their X server is XWayland.
// A Wayland session alone is not enough: an X server nested in it (Xvfb, Xephyr) is a whole X
// desktop of its own.
inline bool reachesOnlyXWindows(const DesktopSession& session) { return session.xwayland; }

}  // namespace platform
