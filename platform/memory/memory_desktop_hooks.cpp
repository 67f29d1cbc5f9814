// The tests' side of the memory desktop as a whole: a fixture's open, and the clipboard owner's
// events while a read waits.
#include <utility>

#include "memory/memory_clipboard.h"
#include "memory/memory_desktop.h"
#include "platform/backend.h"

namespace platform::memory {

MemoryDesktop& openDesktop() {
    if (activeBackend() != BackendKind::Memory) openBackend(BackendKind::Memory);
    return desktop();
}

void whileClipboardReadWaits(std::function<void()> events) { desktop().clipboardReadWait = std::move(events); }

}  // namespace platform::memory
