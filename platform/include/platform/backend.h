#pragma once
// Which desktop the layer talks to: the real X server, or the in-process memory desktop of the
// unit tests. Programs open X11; only tests open memory.
//
// Thread rule: open and close on the window thread, while no other thread uses the layer's
// desktop calls; activeBackend() from any thread.
#include <string>

namespace platform {

enum class BackendKind { Closed, X11, Memory };

// Opens the backend. X11 connects to $DISPLAY and throws PlatformError with a clear text when
// there is none. Opens are counted: opening the kind that is already open shares it (a library
// that opened the desktop before its caller did, and the caller), and it stays open until each
// open is closed. Opening another kind closes the first, however often it was opened.
void openBackend(BackendKind kind);

// Closes one open of the active backend. At the last, everything it held (the X connection and
// what lives on it, or the memory desktop) goes; the layer's own clipboard session and unused
// document tokens too.
void closeBackend();

BackendKind activeBackend();

// Whether the X server can be reached, looked at without keeping anything open (the X11 backend
// is opened and closed again); when not, why goes to why. For a program's start: it leaves
// nothing behind when there is no display, and its connection proper opens after its toolkit's,
// which installs Xlib's error handler and would otherwise replace the layer's (a key another
// program holds would then seem grabbed).
bool desktopReachable(std::string* why);

}  // namespace platform
