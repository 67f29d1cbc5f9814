// The memory backend of platform/window_manager.h: a flag on the memory desktop's window.
#include "memory/memory_entries.h"

#include "memory/memory_desktop.h"

namespace platform::memory {

bool setWindowTopmost(WindowHandle window, bool topmost) {
    MemoryWindow* w = desktop().find(window);
    if (!w || w->parent != 0) return false;
    w->topmost = topmost;
    return true;
}

bool windowTopmost(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    return w && w->topmost;
}

}  // namespace platform::memory
