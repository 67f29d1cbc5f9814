#pragma once
// The memory backend's function for each entry of the layer's backend list (src/backend_entries.h),
// declared from that list: the signatures are the list's.
#include "src/backend_entries.h"

namespace platform::memory {

PLATFORM_DECLARE_BACKEND_ENTRIES()

}  // namespace platform::memory
