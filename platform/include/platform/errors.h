#pragma once
// All platform errors pass through one sink, so a program decides once where they go.
//
// While no desktop is open (before openBackend, after closeBackend) every facility answers the
// same way, decided in one place:
// - mouse input (input.h) and captureScreen() throw PlatformError: a drawing or a capture
//   without a desktop is a fault of the program, not a quiet no-op;
// - every other call answers "nothing": 0 for a window, "" for a text, false for a request,
//   nothing for a clipboard read, false for a window's pixels, an empty ScreenSize, -1 for
//   eventSourceFd(); openClipboard() fails and the page control makes no render window.
// Layer-wide tables that need no desktop (atoms, registered messages, automation objects,
// page documents, posted tasks) work either way.
//
// Thread rule: both calls from any thread; the sink runs on the reporting thread.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

using ErrorSink = std::function<void(const std::string& message)>;

// Replaces the sink; an empty sink restores the default (a line on standard error).
void setErrorSink(ErrorSink sink);

// Sends a message to the sink. Never throws.
void reportError(const std::string& message);

}  // namespace platform
