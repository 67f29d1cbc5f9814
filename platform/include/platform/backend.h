#pragma once
// Which desktop the layer talks to: the real X server, or the in-process memory desktop of the
// unit tests. Programs open X11; only tests open memory.
namespace platform {

enum class BackendKind { Closed, X11, Memory };

// Opens the backend. X11 connects to $DISPLAY and throws PlatformError with a clear text when
// there is no display or the server lacks what the layer needs. Opening the kind that is
// already open does nothing; opening another closes the first.
void openBackend(BackendKind kind);

// Closes the active backend (the X connection, or the memory desktop's state).
void closeBackend();

BackendKind activeBackend();

// Functions a facility runs when a backend closes, so that it can drop what it holds for it.
using CloseHook = void (*)();
void onBackendClose(CloseHook hook);

}  // namespace platform
