#include "platform/window_pixels.h"

#include "src/internal.h"

namespace platform {

bool readWindowPixels(WindowHandle window, int x1, int y1, int x2, int y2, common::Picture& out) {
    if (window == 0 || x2 <= x1 || y2 <= y1) return false;
    // Differences in 64 bits: the corners may lie anywhere in the int range.
    const long long width = static_cast<long long>(x2) - x1, height = static_cast<long long>(y2) - y1;
    if (width > kWindowPixelsLargest || height > kWindowPixelsLargest) return false;
    try {
        return backend().readWindowPixels(window, x1, y1, x2, y2, out);
    } catch (...) {
        // A worker may read while the desktop closes: that is "no window" too.
        return false;
    }
}

}  // namespace platform
