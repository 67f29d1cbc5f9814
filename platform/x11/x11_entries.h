#pragma once
// The x11 backend's function for each entry of the layer's backend list (src/backend_entries.h),
// declared from that list: the signatures are the list's.
#include "src/backend_entries.h"

namespace platform::x11 {

PLATFORM_DECLARE_BACKEND_ENTRIES()

}  // namespace platform::x11
