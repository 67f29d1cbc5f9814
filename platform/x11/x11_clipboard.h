#pragma once
// The x11 backend of platform/clipboard.h: the CLIPBOARD selection, owned on a window of the
// layer's own and served from the layer's event dispatch.
#include <X11/Xlib.h>

#include <cstdint>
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
    std::vector<std::uint8_t> bmp;  // the picture as served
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

// Selection requests, notices and transfers of our own window; true when the event was ours.
bool handleClipboardEvent(XEvent& event);

}  // namespace platform::x11
