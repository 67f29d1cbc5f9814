#include "memory/memory_screen.h"

#include "memory/memory_desktop.h"

namespace platform::memory {
namespace {

common::Picture& screen() { return desktop().screen; }

}  // namespace

void setScreenPicture(common::Picture picture) { screen() = std::move(picture); }

ScreenSize screenSize() { return {screen().width(), screen().height()}; }

common::Picture captureScreen() { return screen(); }

}  // namespace platform::memory
