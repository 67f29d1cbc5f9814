#pragma once
// The x11 backend of platform/windows.h.
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

// The desktop's top-level list of the last walk (part of the BackendState). Under a window
// manager each entry costs a search through its frame, so the list is made once per walk and
// kept while the root's children stay the same.
struct TopLevelList {
    std::vector<Window> rootChildren;  // what the list was made from, in stacking order
    std::vector<WindowHandle> windows;
};

// The desktop's top-level windows, in the server's stacking order.
std::vector<WindowHandle> topLevelWindows();

// The window's parent in the server's tree (the root for a top-level window or a window
// manager's frame); 0 for the root or a vanished window.
Window parentOf(Window window);

}  // namespace platform::x11
