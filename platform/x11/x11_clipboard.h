#pragma once
// The x11 backend of platform/clipboard.h: the CLIPBOARD selection, read on the layer's
// connection through a window of its own, and owned and served by the clipboard server
// (x11_clipboard_server.h) on a connection and thread of its own.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "x11/x11_clipboard_server.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

// What one open-close session has read from another owner.
struct SessionCache {
    std::optional<std::vector<Atom>> targets;
    std::optional<std::optional<std::string>> text;
    std::optional<std::optional<common::Picture>> picture;
};

// The conversion we wait for.
struct Transfer {
    bool waiting = false;
    Atom target = None;
    Atom into = None;  // the property of our window that receives it
    bool notified = false;
    Atom property = None;
    bool newValue = false;
};

// The clipboard of the open connection (part of its BackendState).
struct ClipboardState {
    Window window = 0;  // receives what we read; made at first use, destroyed with the connection
    std::unique_ptr<ClipboardServer> server;  // made at the first ownership
    SessionCache session;
    Transfer transfer;
    // The property that receives transfers; another one after a transfer was given up, since
    // the owner may go on writing into it.
    Atom transferProperty = None;
    unsigned givenUp = 0;
};

// Hands what we own on CLIPBOARD to the desktop's clipboard manager before the connection
// closes, so that the player's text or picture outlives us: asks the owner of CLIPBOARD_MANAGER
// to SAVE_TARGETS, and the clipboard server serves its requests until it answers, for a short
// while at most. Nothing when we own nothing or no manager runs.
void handClipboardToManager();

// The answers to our reads (notices and transfers of our own window); true when the event was
// ours.
bool handleClipboardEvent(XEvent& event);

}  // namespace platform::x11
