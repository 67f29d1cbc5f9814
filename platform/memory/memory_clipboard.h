#pragma once
// The memory backend of platform/clipboard.h: a plain store, emptied with the desktop.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/picture.h"
#include "memory/memory_entries.h"

namespace platform::memory {

// Tests: what runs each time a read (has text, has a picture, the text, the picture) waits for
// the clipboard's owner, where the real desktop runs the program's events; until the desktop
// closes or another is set.
void whileClipboardReadWaits(std::function<void()> events);

}  // namespace platform::memory
