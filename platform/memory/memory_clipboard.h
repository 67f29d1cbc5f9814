#pragma once
// The memory backend of platform/clipboard.h: a plain store, emptied with the desktop.
#include <optional>
#include <string>
#include <string_view>

#include "common/picture.h"

namespace platform::memory {

bool clipboardEmpty();
bool clipboardHasText();
bool clipboardHasPicture();
std::optional<std::string> clipboardText();
std::optional<common::Picture> clipboardPicture();
bool clipboardSetText(std::string_view utf8);
bool clipboardSetPicture(const common::Picture& picture);

}  // namespace platform::memory
