#include "platform/toolkit_windows.h"

#include <cstdlib>

#include "src/internal.h"

namespace platform {

void prepareToolkitForDesktop() {
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    // Fonts given in points keep their size in pixels too: a 192-dpi setting would double them.
    ::setenv("QT_FONT_DPI", "96", 1);
    for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                                "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        ::unsetenv(scaling);
}

}  // namespace platform
