#include "platform/toolkit_windows.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include "memory/memory_desktop.h"
#include "platform/backend.h"
#include "x11/x11_connection.h"

namespace platform {
namespace {

std::string programName() {
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    return name.empty() ? std::string("zorvex") : name;
}

bool setX11ClassName(WindowHandle window, std::string_view className) {
    Display* d = x11::display();
    std::string instance = programName();
    std::string klass(className);
    XClassHint hint;
    hint.res_name = instance.data();
    hint.res_class = klass.data();
    x11::ErrorTrap trap;
    XSetClassHint(d, window, &hint);
    return !trap.failed();
}

}  // namespace

void prepareToolkitForDesktop() {
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    // Fonts given in points keep their size in pixels too: a 192-dpi setting would double them.
    ::setenv("QT_FONT_DPI", "96", 1);
    for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                                "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        ::unsetenv(scaling);
}

bool setWindowClassName(WindowHandle window, std::string_view className) {
    switch (activeBackend()) {
        case BackendKind::X11: return window != 0 && setX11ClassName(window, className);
        case BackendKind::Memory:
            if (memory::MemoryWindow* w = memory::desktop().find(window)) {
                w->className = std::string(className);
                return true;
            }
            return false;
        case BackendKind::Closed: break;
    }
    return false;
}

WindowHandle adoptToolkitWindow(std::uintptr_t nativeId, std::string_view className, std::string_view title) {
    switch (activeBackend()) {
        case BackendKind::X11: {
            auto window = static_cast<WindowHandle>(nativeId);
            return setX11ClassName(window, className) ? window : 0;
        }
        case BackendKind::Memory:
            return memory::desktop().createWindow(0, std::string(className), std::string(title));
        case BackendKind::Closed: break;
    }
    return 0;
}

}  // namespace platform
