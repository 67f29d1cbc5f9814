#include "platform/toolkit_windows.h"

#include "src/internal.h"

namespace platform {

WindowHandle adoptToolkitWindow(std::uintptr_t nativeId, std::string_view className, std::string_view title) {
    return backend().adoptToolkitWindow(nativeId, className, title);
}

bool setWindowClassName(WindowHandle window, std::string_view className) {
    return backend().setWindowClassName(window, className);
}

}  // namespace platform
