/*
 * Keeps one text and one picture in the open memory desktop's store. Each read first runs the
 * hook, so whatever the hook puts there is what the read returns; setting one format leaves the
 * other in place until emptyClipboard().
 */
#include "memory/memory_clipboard.h"

#include "memory/memory_desktop.h"

namespace platform::memory {
namespace {
ClipboardStore& store() { return desktop().clipboard; }

// The owner's answer comes after the program's events have run.
void waitForTheOwner() {
    // Calls a copy, so the hook may replace itself while it runs.
    if (std::function<void()> events = desktop().clipboardReadWait) events();
}
}  // namespace

bool emptyClipboard() {
    store() = ClipboardStore{};
    return true;
}

bool clipboardHasText() {
    waitForTheOwner();
    return store().text.has_value();
}
bool clipboardHasPicture() {
    waitForTheOwner();
    return store().picture.has_value();
}
std::optional<std::string> clipboardText() {
    waitForTheOwner();
    return store().text;
}
std::optional<common::Picture> clipboardPicture() {
    waitForTheOwner();
    return store().picture;
}

bool setClipboardText(std::string_view utf8) {
    store().text = std::string(utf8);
    return true;
}

bool setClipboardPicture(const common::Picture& picture) {
    if (picture.empty()) return false;
    store().picture = picture;
    return true;
}

}  // namespace platform::memory
