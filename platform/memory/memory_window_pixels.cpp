// The memory backend of platform/window_pixels.h: the window's place on the memory desktop's
// screen picture, read under the desktop's lock.

#include <mutex>

#include "memory/memory_desktop.h"
#include "memory/memory_entries.h"

namespace platform::memory {

bool readWindowPixels(WindowHandle window, int x1, int y1, int x2, int y2, common::Picture& out) {
    std::shared_lock lock(desktopLock());
    std::optional<Rect> place = windowRect(window);
    if (!place) return false;
    const common::Picture& screen = desktop().screen;
    common::Picture read(x2 - x1, y2 - y1);
    for (int y = 0; y < read.height(); ++y) {
        common::Colour* row = read.row(y);
        // Widened before adding, so a large offset cannot overflow int and wrap onto the screen.
        const long long sy = static_cast<long long>(place->top) + y1 + y;
        for (int x = 0; x < read.width(); ++x) {
            const long long sx = static_cast<long long>(place->left) + x1 + x;
            const bool onScreen = sx >= 0 && sy >= 0 && sx < screen.width() && sy < screen.height();
            row[x] = onScreen ? screen.pixel(static_cast<int>(sx), static_cast<int>(sy)) : common::kBlack;
        }
    }
    // out is replaced just here, so a failed lookup leaves the caller's picture as it was.
    out = std::move(read);
    return true;
}

}  // namespace platform::memory
