#pragma once
// The x11 backend's state: one object, made when the backend opens and destroyed when it
// closes, holding the layer's connection to the X server and everything that lives on it.
// Only the window thread uses it, except wakeWindowThread(); the clipboard server and the reads
// of window pixels have connections of their own.
#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/non_copyable.h"
#include "x11/x11_clipboard.h"
#include "x11/x11_events.h"
#include "x11/x11_hotkeys.h"
#include "x11/x11_input.h"
#include "x11/x11_instance.h"
#include "x11/x11_windows.h"
#include "x11/x11_placement.h"
#include "x11/x11_screen.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

// Atoms by name, asked of the server once per connection.
class AtomCache {
public:
    explicit AtomCache(Display* display) : display_(display) {}
    Atom operator()(const char* name);

private:
    Display* display_;
    std::map<std::string, Atom, std::less<>> atoms_;
};

struct BackendState {
    // Connects to $DISPLAY; throws PlatformError ("cannot open display ...") when there is
    // none. XTEST is asked for at the first synthetic input (see x11_input.h).
    BackendState();
    // Lets go of a button our press holds (whatever way the program ends, the player's mouse is
    // free again), destroys the windows made here and closes the connection; the server drops
    // the grabs.
    ~BackendState();
    BackendState(const BackendState&) = delete;
    BackendState& operator=(const BackendState&) = delete;

    Display* display = nullptr;
    Window wakeWindow = 0;  // receives the wake-up messages of wakeWindowThread()
    AtomCache atoms{nullptr};
    EventLook eventLook;
    PressState press;
    std::optional<bool> hasXTest;  // asked at the first synthetic input
    ButtonState button;
    ScreenWatch screen;
    WindowWatches watches;
    ClipboardState clipboard;
    HotKeyState hotkeys;
    InstanceState instances;
    TopLevelList topLevels;
};

// Destroys the state (the backend's close, after the clipboard is handed over).
void destroyBackendState();

// Whether the x11 backend is open.
bool connected();
// The open backend's state and connection; throw PlatformError when the x11 backend is not open.
BackendState& state();
Display* display();
Window root();
Atom atom(const char* name);

// Traps X errors for its lifetime, so that a window that vanishes meanwhile is
// "no such window" for the caller and never a crash. Nested traps are allowed; only one
// thread uses the connection at a time.
class ErrorTrap : common::NonCopyable {
public:
    ErrorTrap();
    ~ErrorTrap();

    // Waits for the server to answer every request sent so far, then tells whether one failed.
    bool failed();
    // The first error code caught (0 when none).
    int errorCode() const { return code_; }

private:
    friend int trapHandler(Display*, XErrorEvent*);
    ErrorTrap* outer_;
    int code_ = 0;
};

// Traps the X errors of one of the layer's other connections (a window-pixel reader's, the
// clipboard server's) for what this thread sends on it during the trap's life. Such a
// connection is used by one thread at a time, under its own lock; traps nest per thread.
class ConnectionErrorTrap : common::NonCopyable {
public:
    explicit ConnectionErrorTrap(Display* display);
    ~ConnectionErrorTrap();

    // Waits for the server to answer every request sent so far, then tells whether one failed.
    bool failed();
    // The first error since the last look (0 when none), forgotten: a failure the caller goes on after.
    int takeError();

private:
    friend int trapHandler(Display*, XErrorEvent*);
    Display* display_;
    ConnectionErrorTrap* outer_;
    int code_ = 0;
};

}  // namespace platform::x11
