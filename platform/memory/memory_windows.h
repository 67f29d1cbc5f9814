#pragma once
// The memory backend of platform/windows.h, on memory::desktop().
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::memory {

WindowHandle findChildWindow(WindowHandle parent, WindowHandle after);
bool isWindow(WindowHandle window);
std::string windowClassName(WindowHandle window);
std::string windowTitle(WindowHandle window);
bool setWindowTitle(WindowHandle window, std::string_view utf8);
std::uint32_t windowProcessId(WindowHandle window);

}  // namespace platform::memory
