#pragma once
// What we own on CLIPBOARD, served on a connection and a thread of the layer's own. A program's
// window thread may wait inside its toolkit while the clipboard is asked for: a paste into one
// of its own fields asks the X server, and the toolkit waits for the answer without running
// anything else. Served from the window thread's dispatch, our answer would come only after
// the toolkit gave up (Qt waits 5 s); served here, it comes at once, to our own toolkit as to
// every other program.
#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/picture.h"

namespace platform::x11 {

// What we serve while we own the selection.
struct OwnContent {
    bool active = false;
    std::optional<std::string> text;
    std::optional<common::Picture> picture;
    std::shared_ptr<const std::string> bmp;  // the picture as served; null when none
};

// A large answer that we hand over piecewise (INCR): each piece follows the requestor's deletion
// of the previous one, and an empty piece ends it.
struct OutgoingTransfer {
    Window requestor = 0;
    Atom property = None;
    Atom type = None;
    std::shared_ptr<const std::string> bytes;  // kept even if the clipboard changes meanwhile
    std::size_t offset = 0;
    bool ended = false;  // the empty piece is written
    long previousMask = 0;  // what we asked of the requestor's window before (a watch, say)
    std::chrono::steady_clock::time_point lastStep;
};

// The atoms the serving thread uses, asked on the layer's connection before it starts (atoms
// are the server's, the same on every connection).
struct ServedAtoms {
    Atom clipboard = None, targets = None, utf8 = None, text = None, bmp = None, incr = None,
         multiple = None, manager = None, saveTargets = None, saveProperty = None;
};

class ClipboardServer {
public:
    // Opens its connection to the display of that name and starts serving; opened() is false
    // when the connection could not be made.
    ClipboardServer(const std::string& displayName, const ServedAtoms& atoms);
    // Stops serving and closes the connection (the X server drops what it owned).
    ~ClipboardServer();
    ClipboardServer(const ClipboardServer&) = delete;
    ClipboardServer& operator=(const ClipboardServer&) = delete;

    bool opened() const { return display_ != nullptr; }
    Window window() const { return window_; }

    // Takes CLIPBOARD with nothing in it yet; false when the X server did not give it to us.
    bool takeOwnership();
    // Whether we own CLIPBOARD still (another program may have taken it since).
    bool owns();
    // What we own (nothing active when we do not).
    OwnContent content();
    // Adds a format to what we own; false when we do not own CLIPBOARD.
    bool addText(std::string utf8);
    bool addPicture(common::Picture picture, std::shared_ptr<const std::string> bmp);
    // Asks the desktop's clipboard manager to save what we own (SAVE_TARGETS) and serves it
    // until it answers or the limit has passed. Nothing when we own nothing or no manager runs.
    void handToManager(std::chrono::milliseconds limit);

private:
    void run();
    void handle(XEvent& event);
    bool ownsLocked();
    void wake();

    Display* display_ = nullptr;
    Window window_ = 0;
    ServedAtoms atoms_;
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::mutex mutex_;
    std::condition_variable managerAnswer_;
    bool managerAnswered_ = false;
    bool stopping_ = false;
    OwnContent own_;
    std::vector<OutgoingTransfer> outgoing_;
    std::thread thread_;
};

// Whether display is a serving connection: its errors outside a trap (a requestor that went
// away) are nobody's to report.
bool isClipboardServerConnection(Display* display);

}  // namespace platform::x11
