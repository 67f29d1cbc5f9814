#pragma once
// The backends hand a pressed hotkey to the handler the window code set (platform/hotkeys.h).
#include <cstdint>

#include "platform/types.h"

namespace platform {

void deliverHotKey(WindowHandle window, int id, std::uint32_t lParam);

}  // namespace platform
