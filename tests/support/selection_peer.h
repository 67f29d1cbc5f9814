#pragma once
// Another program on the clipboard: its own X connection and thread, owning the CLIPBOARD
// selection with fixed content, or reading the selection the way other programs do.
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "common/non_copyable.h"

namespace testsupport {

// How a piecewise (INCR) answer goes: as it should, announcing a size far larger than it has
// (300 MB), or never ending (pieces follow one another until the requestor stops taking them).
enum class Pieces { Honest, AnnouncingHugeSize, Endless };

inline Atom atom(Display* d, const std::string& name) { return XInternAtom(d, name.c_str(), False); }

// The next event on d that matches the predicate, within timeoutMs; others are dropped.
template <typename Predicate>
bool nextEvent(Display* d, XEvent& event, Predicate predicate, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(d) > 0) {
            XNextEvent(d, &event);
            if (predicate(event)) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd watch{ConnectionNumber(d), POLLIN, 0};
        poll(&watch, 1, 10);
    }
}

// Tells the requestor that its selection request is answered in property (None: refused).
void answerSelectionRequest(Display* display, const XSelectionRequestEvent& request, Atom property);

class SelectionPeer : common::NonCopyable {
public:
    // Connects to $DISPLAY; throws std::runtime_error when it cannot.
    SelectionPeer();
    ~SelectionPeer();

    // Owns the selection and serves each target with its bytes (typed by the target's own name,
    // STRING/UTF8_STRING as themselves) and TARGETS, from a thread of its own. Answers larger
    // than incrChunk go piecewise (INCR) in pieces of that size; 0 never does.
    void own(std::map<std::string, std::string> content, std::size_t incrChunk = 0, Pieces pieces = Pieces::Honest);
    // Gives the selection up (no owner afterwards).
    void disown();

    // Reads the selection as that target from whoever owns it, piecewise (INCR) when the owner
    // answers so: nothing when refused or after the time-out. The owner must be served
    // meanwhile: pump is called while waiting.
    std::optional<std::string> read(const std::string& target, void (*pump)() = nullptr,
                                     int timeoutMs = 2000);

    Display* display() const { return display_; }

private:
    void serveLoop();

    Display* display_ = nullptr;  // the serving thread's connection
    Display* reader_ = nullptr;   // the reading connection
    Window window_ = 0;
    Window readerWindow_ = 0;
    std::map<std::string, std::string> content_;
    std::size_t incrChunk_ = 0;
    Pieces pieces_ = Pieces::Honest;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
