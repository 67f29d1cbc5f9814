#include "platform/clipboard.h"

#include "memory/memory_clipboard.h"
#include "platform/backend.h"
#include "x11/x11_clipboard.h"

namespace platform {
namespace {
// The clipboard is open for one window at a time, as the system's clipboard is.
bool isOpen = false;
WindowHandle openOwner = 0;

bool onX11() { return isOpen && activeBackend() == BackendKind::X11; }
bool onMemory() { return isOpen && activeBackend() == BackendKind::Memory; }

void forgetOpenState() {
    isOpen = false;
    openOwner = 0;
}
}  // namespace

bool openClipboard(WindowHandle owner) {
    onBackendClose(forgetOpenState);
    if (isOpen || activeBackend() == BackendKind::Closed) return false;
    isOpen = true;
    openOwner = owner;
    if (activeBackend() == BackendKind::X11) x11::clipboardSessionBegin();
    return true;
}

void closeClipboard() {
    if (!isOpen) return;
    if (activeBackend() == BackendKind::X11) x11::clipboardSessionEnd();
    forgetOpenState();
}

bool emptyClipboard() {
    if (onX11()) return x11::clipboardEmpty();
    if (onMemory()) return memory::clipboardEmpty();
    return false;
}

bool clipboardHasText() {
    if (onX11()) return x11::clipboardHasText();
    if (onMemory()) return memory::clipboardHasText();
    return false;
}

bool clipboardHasPicture() {
    if (onX11()) return x11::clipboardHasPicture();
    if (onMemory()) return memory::clipboardHasPicture();
    return false;
}

std::optional<std::string> clipboardText() {
    if (onX11()) return x11::clipboardText();
    if (onMemory()) return memory::clipboardText();
    return std::nullopt;
}

std::optional<common::Picture> clipboardPicture() {
    if (onX11()) return x11::clipboardPicture();
    if (onMemory()) return memory::clipboardPicture();
    return std::nullopt;
}

bool setClipboardText(std::string_view utf8) {
    if (onX11()) return x11::clipboardSetText(utf8);
    if (onMemory()) return memory::clipboardSetText(utf8);
    return false;
}

bool setClipboardPicture(const common::Picture& picture) {
    if (onX11()) return x11::clipboardSetPicture(picture);
    if (onMemory()) return memory::clipboardSetPicture(picture);
    return false;
}

}  // namespace platform
