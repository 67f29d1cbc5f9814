#include "memory/memory_clipboard.h"

#include "memory/memory_desktop.h"

namespace platform::memory {
namespace {
ClipboardStore& store() { return desktop().clipboard; }
}  // namespace

bool clipboardEmpty() {
    store() = ClipboardStore{};
    return true;
}

bool clipboardHasText() { return store().text.has_value(); }
bool clipboardHasPicture() { return store().picture.has_value(); }
std::optional<std::string> clipboardText() { return store().text; }
std::optional<common::Picture> clipboardPicture() { return store().picture; }

bool clipboardSetText(std::string_view utf8) {
    store().text = std::string(utf8);
    return true;
}

bool clipboardSetPicture(const common::Picture& picture) {
    if (picture.empty()) return false;
    store().picture = picture;
    return true;
}

}  // namespace platform::memory
