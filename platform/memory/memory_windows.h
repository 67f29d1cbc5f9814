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
// Windows of no size are never at a point; topmost top-level windows lie above the others.
WindowHandle windowFromPoint(Point p);
std::string windowClassOrAncestors(WindowHandle window);
WindowHandle adoptToolkitWindow(std::uintptr_t nativeId, std::string_view className, std::string_view title);
bool setWindowClassName(WindowHandle window, std::string_view className);
WindowHandle createHiddenWindow(WindowHandle parent, std::string_view instanceName, std::string_view className);
void destroyHiddenWindow(WindowHandle window);

}  // namespace platform::memory
