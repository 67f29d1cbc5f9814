#pragma once
// The x11 backend of platform/clipboard.h: the CLIPBOARD selection, owned on a window of the
// layer's own and served through the layer's event handlers.
#include <optional>
#include <string>
#include <string_view>

#include "common/picture.h"

namespace platform::x11 {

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

}  // namespace platform::x11
