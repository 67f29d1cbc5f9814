#include "platform/clipboard.h"

#include "src/internal.h"

namespace platform {
namespace {
// The clipboard is open for one window at a time, as the system's clipboard is.
bool isOpen = false;
WindowHandle openOwner = 0;
}  // namespace

void forgetClipboardSession() {
    isOpen = false;
    openOwner = 0;
}

bool openClipboard(WindowHandle owner) {
    if (isOpen || !backend().beginClipboardSession()) return false;
    isOpen = true;
    openOwner = owner;
    return true;
}

void closeClipboard() {
    if (!isOpen) return;
    backend().endClipboardSession();
    forgetClipboardSession();
}

bool emptyClipboard() { return isOpen && backend().emptyClipboard(); }
bool clipboardHasText() { return isOpen && backend().clipboardHasText(); }
bool clipboardHasPicture() { return isOpen && backend().clipboardHasPicture(); }

std::optional<std::string> clipboardText() {
    return isOpen ? backend().clipboardText() : std::nullopt;
}

std::optional<common::Picture> clipboardPicture() {
    return isOpen ? backend().clipboardPicture() : std::nullopt;
}

bool setClipboardText(std::string_view utf8) { return isOpen && backend().setClipboardText(utf8); }

bool setClipboardPicture(const common::Picture& picture) {
    return isOpen && backend().setClipboardPicture(picture);
}

}  // namespace platform
