#include "platform/clipboard.h"

#include "src/internal.h"

namespace platform {
namespace {
// The clipboard is open for one window at a time, as the system's clipboard is.
bool isOpen = false;
WindowHandle openOwner = 0;
// And it answers one call at a time: a read waiting for another owner's answer lets the
// program's events run, and a call made from those events (a second click that starts another
// capture, say) gets nothing instead of taking over the read under way.
bool busy = false;

template <typename Result, typename Call>
Result oneAtATime(Result nothing, Call call) {
    if (!isOpen || busy) return nothing;
    busy = true;
    struct Done {
        ~Done() { busy = false; }
    } done;
    return call();
}
}  // namespace

void forgetClipboardSession() {
    isOpen = false;
    openOwner = 0;
}

bool openClipboard(WindowHandle owner) {
    if (isOpen || busy || !backend().beginClipboardSession()) return false;
    isOpen = true;
    openOwner = owner;
    return true;
}

void closeClipboard() {
    if (!isOpen || busy) return;
    backend().endClipboardSession();
    forgetClipboardSession();
}

bool emptyClipboard() {
    return oneAtATime(false, [] { return backend().emptyClipboard(); });
}
bool clipboardHasText() {
    return oneAtATime(false, [] { return backend().clipboardHasText(); });
}
bool clipboardHasPicture() {
    return oneAtATime(false, [] { return backend().clipboardHasPicture(); });
}

std::optional<std::string> clipboardText() {
    return oneAtATime(std::optional<std::string>(), [] { return backend().clipboardText(); });
}

std::optional<common::Picture> clipboardPicture() {
    return oneAtATime(std::optional<common::Picture>(), [] { return backend().clipboardPicture(); });
}

bool setClipboardText(std::string_view utf8) {
    return oneAtATime(false, [&] { return backend().setClipboardText(utf8); });
}

bool setClipboardPicture(const common::Picture& picture) {
    return oneAtATime(false, [&] { return backend().setClipboardPicture(picture); });
}

}  // namespace platform
