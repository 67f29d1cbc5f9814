// The tests' side of the memory desktop's screen: its picture, and what its server is.
#include <mutex>
#include <utility>

#include "memory/memory_desktop.h"
#include "memory/memory_screen.h"
#include "src/internal.h"

namespace platform::memory {
namespace {
common::Picture& screen() { return desktop().screen; }
}  // namespace

void setScreenPicture(common::Picture picture) {
    bool resized = false;
    {
        std::unique_lock lock(desktopLock());
        // Compared before the move below, while the old picture can still be measured.
        resized = picture.width() != screen().width() || picture.height() != screen().height();
        screen() = std::move(picture);
    }
    // Delivered after the lock is released, so a handler that moves a window can take
    // desktopLock() itself.
    if (resized) deliverScreenSize(screenSize());
}

void showOnScreen(int left, int top, const common::Picture& picture) {
    std::unique_lock lock(desktopLock());
    common::Picture& shown = screen();
    // Each pixel is tested on its own, so the picture may start off the screen: with left -2,
    // columns 0 and 1 are skipped and column 2 lands at x 0.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (shown.contains(left + x, top + y)) shown.setPixel(left + x, top + y, picture.pixel(x, y));
}

void setDesktopSession(DesktopSession session) { desktop().session = session; }

}  // namespace platform::memory
