/*
 * Answers the screen queries from the desktop's state; the size is read off the picture itself, so
 * the two always agree.
 */
#include "memory/memory_screen.h"

#include <mutex>

#include "memory/memory_desktop.h"
#include "src/internal.h"

namespace platform::memory {
namespace {

common::Picture& screen() { return desktop().screen; }

}  // namespace

ScreenSize screenSize() { return {screen().width(), screen().height()}; }

common::Picture captureScreen() { return screen(); }

DesktopSession displaySession() { return desktop().session; }

}  // namespace platform::memory
