#include "memory/memory_screen.h"

#include "memory/memory_desktop.h"
#include "src/internal.h"

namespace platform::memory {
namespace {

common::Picture& screen() { return desktop().screen; }

}  // namespace

void setScreenPicture(common::Picture picture) {
    const bool resized = picture.width() != screen().width() || picture.height() != screen().height();
    screen() = std::move(picture);
    if (resized) deliverScreenSize(screenSize());
}

ScreenSize screenSize() { return {screen().width(), screen().height()}; }

common::Picture captureScreen() { return screen(); }

}  // namespace platform::memory
