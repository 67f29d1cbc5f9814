#pragma once
// The x11 backend of platform/hotkeys.h: passive key grabs on the root window.
#include <cstdint>

#include "platform/types.h"

namespace platform::x11 {

bool registerHotKey(WindowHandle window, int id, std::uint32_t modifiers, std::uint32_t virtualKey);
bool unregisterHotKey(WindowHandle window, int id);

}  // namespace platform::x11
