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
#include <concepts>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

// What an error is about, so that a program can sort its lines (a log, a notice) without
// reading their text.
enum class ErrorKind {
    Desktop,    // the display's server: a connection that cannot be made, an X error
    Component,  // the screen-automation component cannot be loaded
    Page,       // a page the page control could not load, or its engine's state
    Worker,     // a worker thread that failed or outlived its program
    Program,    // what a program reports of itself through the layer's sink
};

// "desktop", "component", "page", "worker", "program".
const char* errorKindName(ErrorKind kind);

// A program's line for an error: "<program>: <kind>: <message>".
std::string errorLine(const std::string& program, ErrorKind kind, const std::string& message);

using ErrorSink = std::function<void(ErrorKind kind, const std::string& message)>;

// Replaces the sink; an empty sink restores the default (a line on standard error).
void setErrorSink(ErrorSink sink);

// A sink that hears only the text.
template <class TextSink>
    requires std::invocable<TextSink&, const std::string&> &&
             (!std::invocable<TextSink&, ErrorKind, const std::string&>)
void setErrorSink(TextSink sink) {
    setErrorSink(ErrorSink([sink = std::move(sink)](ErrorKind, const std::string& message) mutable { sink(message); }));
}

// Sends a message of its kind to the sink. Never throws.
void reportError(ErrorKind kind, const std::string& message);
// A program's own message: ErrorKind::Program.
void reportError(const std::string& message);

}  // namespace platform
