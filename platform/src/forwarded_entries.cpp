// The public functions that are the entry of the active table and nothing more, one line each,
// made from src/backend_entries.h. A public function that keeps state of its own is written by
// hand beside its facility (src/input.cpp, src/clipboard.cpp, ...).
#include "platform/event_source.h"
#include "platform/hidden_windows.h"
#include "platform/hotkeys.h"
#include "platform/input.h"
#include "platform/processes.h"
#include "platform/screen.h"
#include "platform/single_instance.h"
#include "platform/toolkit_windows.h"
#include "platform/window_manager.h"
#include "platform/window_placement.h"
#include "platform/windows.h"
#include "src/internal.h"

namespace platform {

#define PLATFORM_FORWARD_forwarded(Result, name, parameters, arguments) \
    Result name parameters { return backend().name arguments; }
#define PLATFORM_FORWARD_own(Result, name, parameters, arguments)
#define PLATFORM_FORWARD(visibility, thread, Result, name, parameters, arguments) \
    PLATFORM_FORWARD_##visibility(Result, name, parameters, arguments)

PLATFORM_BACKEND_ENTRIES(PLATFORM_FORWARD)

}  // namespace platform
