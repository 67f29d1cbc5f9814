// The memory backend's table: the in-process desktop of the unit tests.
#include "memory/memory_entries.h"
#include "src/internal.h"

namespace platform::memory {

// The memory desktop draws no borders or frames.
std::optional<Rect> windowInsideRect(WindowHandle window) { return windowRect(window); }

WindowHandle windowUnderPointer() { return windowFromPoint(cursorPosition()); }

// The store needs no session: reads are the store itself.
bool beginClipboardSession() { return true; }
void endClipboardSession() {}

// Everything happens at the call: there is nothing to watch or to dispatch.
int eventSourceFd() { return -1; }
void dispatchEvents() {}
bool eventsMayBePending() { return false; }
void wakeWindowThread() {}

namespace {
const BackendTable table = PLATFORM_BACKEND_TABLE(BackendKind::Memory);
}  // namespace

}  // namespace platform::memory

namespace platform {
const BackendTable& memoryBackendTable() { return memory::table; }
}  // namespace platform
