#include "platform/hidden_windows.h"

#include "src/internal.h"

namespace platform {

WindowHandle createHiddenWindow(WindowHandle parent, std::string_view instanceName, std::string_view className) {
    return backend().createHiddenWindow(parent, instanceName, className);
}

void destroyHiddenWindow(WindowHandle window) { backend().destroyHiddenWindow(window); }

}  // namespace platform
