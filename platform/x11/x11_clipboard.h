#pragma once
// The x11 backend of platform/clipboard.h: the CLIPBOARD selection, owned on a window of the
// layer's own and served from the layer's event dispatch.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    Window window = 0;  // made at first use, destroyed with the connection
    OwnContent own;
    SessionCache session;
    Transfer transfer;
    // The property that receives transfers; another one after a transfer was given up, since
    // the owner may go on writing into it.
    Atom transferProperty = None;
    unsigned givenUp = 0;
    std::vector<OutgoingTransfer> outgoing;
};

// One open-close session: reads made from another owner are remembered until the close.
void clipboardSessionBegin();
void clipboardSessionEnd();

bool clipboardEmpty();
bool clipboardHasText();
bool clipboardHasPicture();
std::optional<std::string> clipboardText();
std::optional<common::Picture> clipboardPicture();
bool clipboardSetText(std::string_view utf8);
bool clipboardSetPicture(const common::Picture& picture);

// Hands what we own on CLIPBOARD to the desktop's clipboard manager before the connection
// closes, so that the player's text or picture outlives us: asks the owner of CLIPBOARD_MANAGER
// to SAVE_TARGETS and serves its requests until it answers, for a short while at most. Nothing
// when we own nothing or no manager runs.
void handClipboardToManager();

// Selection requests, notices and transfers of our own window; true when the event was ours.
bool handleClipboardEvent(XEvent& event);

}  // namespace platform::x11
