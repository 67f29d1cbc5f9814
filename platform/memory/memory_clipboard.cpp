#include "memory/memory_clipboard.h"

#include "memory/memory_desktop.h"

namespace platform::memory {
namespace {
struct Store {
    std::optional<std::string> text;
    std::optional<common::Picture> picture;
};

Store& store() {
    static Store* instance = [] {
        auto* s = new Store;
        desktop().onReset([s] { *s = Store{}; });
        return s;
    }();
    return *instance;
}
}  // namespace

bool clipboardEmpty() {
    store() = Store{};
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
