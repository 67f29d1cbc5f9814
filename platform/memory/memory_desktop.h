#pragma once
// The in-process desktop of the unit tests: a window tree with classes, titles and owners,
// deterministic and inspectable. Facilities keep their own memory state beside it and clear
// it through onReset.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::memory {

struct MemoryWindow {
    WindowHandle id = 0;
    WindowHandle parent = 0;  // 0: a top-level window
    std::string className;    // UTF-8
    std::string title;        // UTF-8
    std::uint32_t processId = 0;
    bool topmost = false;  // kept above ordinary windows
    std::vector<WindowHandle> children;  // in stacking order, first child first
};

class MemoryDesktop {
public:
    // Forgets every window and runs the reset hooks of the facilities.
    void reset();
    void onReset(std::function<void()> hook);

    // Appends a new window as the last child of parent (0: top level). processId 0 means
    // this process.
    WindowHandle createWindow(WindowHandle parent, std::string className, std::string title = {},
                              std::uint32_t processId = 0);
    // Removes the window and its descendants.
    void destroyWindow(WindowHandle window);

    MemoryWindow* find(WindowHandle window);
    const std::vector<WindowHandle>& topLevel() const { return topLevel_; }
    // Children of parent (0: the top-level windows), first child first.
    const std::vector<WindowHandle>* childrenOf(WindowHandle parent) const;

    static std::uint32_t ownProcessId();

private:
    std::map<WindowHandle, MemoryWindow> windows_;
    std::vector<WindowHandle> topLevel_;
    WindowHandle nextId_ = 0x400001;
    std::vector<std::function<void()>> resetHooks_;
};

MemoryDesktop& desktop();

}  // namespace platform::memory
