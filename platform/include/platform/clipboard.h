#pragma once
// The desktop clipboard with a text format and a picture (bitmap) format, used the way the
// system's clipboard is: open with an owner window, read or empty and set, close.
// On X11 it is the CLIPBOARD selection (UTF8_STRING; image/bmp, image/png read too); what we
// own is served on a thread of the layer's own, so that it answers at once also while the
// window thread waits (a paste into one of the program's own toolkit fields).
//
// Thread rule: the window thread.
#include <optional>
#include <string>
#include <string_view>

#include "common/picture.h"
#include "platform/types.h"

namespace platform {

// False when the clipboard is already open.
bool openClipboard(WindowHandle owner);
void closeClipboard();

// These need the clipboard open; they fail (false / nothing) otherwise. A read may wait for
// another program's answer with the window thread's events running; what those events call here
// meanwhile fails alike (and closeClipboard does nothing), so that the read under way is never
// disturbed. On X11, what we own when the desktop closes goes to the desktop's clipboard manager.
bool emptyClipboard();
bool clipboardHasText();
bool clipboardHasPicture();
std::optional<std::string> clipboardText();          // UTF-8
std::optional<common::Picture> clipboardPicture();
bool setClipboardText(std::string_view utf8);        // adds the format; call emptyClipboard first
bool setClipboardPicture(const common::Picture& picture);

}  // namespace platform
