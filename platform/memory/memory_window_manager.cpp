/*
 * Writes the topmost flag on parentless windows alone, refusing child and unknown windows, and
 * reads it back as false for an unknown one.
 */
#include "memory/memory_window_manager.h"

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
