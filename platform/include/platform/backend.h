#pragma once
// Which desktop the layer talks to: the real X server, or the in-process memory desktop of the
// unit tests. Programs open X11; only tests open memory.
//
// Thread rule: open and close on the window thread, while no other thread uses the layer's
// desktop calls; activeBackend() from any thread.
namespace platform {

enum class BackendKind { Closed, X11, Memory };

// Opens the backend. X11 connects to $DISPLAY and throws PlatformError with a clear text when
// there is no display or the server lacks what the layer needs. Opening the kind that is
// already open does nothing; opening another closes the first.
void openBackend(BackendKind kind);

// Closes the active backend: everything it held (the X connection and what lives on it, or the
// memory desktop) goes; the layer's own clipboard session and unused document tokens too.
void closeBackend();

BackendKind activeBackend();

}  // namespace platform
