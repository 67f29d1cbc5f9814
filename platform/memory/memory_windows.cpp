#include "memory/memory_windows.h"

#include <algorithm>

#include "memory/memory_desktop.h"

namespace platform::memory {

WindowHandle findChildWindow(WindowHandle parent, WindowHandle after) {
    const std::vector<WindowHandle>* children = desktop().childrenOf(parent);
    if (!children || children->empty()) return 0;
    if (after == 0) return children->front();
    auto it = std::find(children->begin(), children->end(), after);
    if (it == children->end() || ++it == children->end()) return 0;
    return *it;
}

bool isWindow(WindowHandle window) { return window != 0 && desktop().find(window) != nullptr; }

std::string windowClassName(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    return w ? w->className : std::string();
}

std::string windowTitle(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    return w ? w->title : std::string();
}

bool setWindowTitle(WindowHandle window, std::string_view utf8) {
    MemoryWindow* w = desktop().find(window);
    if (!w) return false;
    w->title = std::string(utf8);
    return true;
}

std::uint32_t windowProcessId(WindowHandle window) {
    const MemoryWindow* w = desktop().find(window);
    return w ? w->processId : 0;
}

}  // namespace platform::memory
