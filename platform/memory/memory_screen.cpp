#include "memory/memory_screen.h"

#include "memory/memory_desktop.h"
#include "src/screen_delivery.h"

namespace platform::memory {
namespace {

common::Picture& screen() {
    static common::Picture picture(1920, 1080);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        desktop().onReset([] { picture = common::Picture(1920, 1080); });
    }
    return picture;
}

}  // namespace

void setScreenPicture(common::Picture picture) {
    const bool resized = picture.width() != screen().width() || picture.height() != screen().height();
    screen() = std::move(picture);
    if (resized) deliverScreenSize(screenSize());
}

ScreenSize screenSize() { return {screen().width(), screen().height()}; }

common::Picture captureScreen() { return screen(); }

}  // namespace platform::memory
