#pragma once
// The primary screen: its size and a copy of what it shows now (on X11, the root window's image).
//
// Thread rule: the window thread (setScreenSizeHandler's handler runs there too).
#include <functional>

#include "common/picture.h"

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The size now: it follows the desktop's size changes (on X11 the RandR notifications, read
// while the window thread lets the layer's events run).
ScreenSize screenSize();

// Receives the new size after each change of the screen's size, on the window thread. One
// handler; an empty one stops the notifications.
using ScreenSizeHandler = std::function<void(ScreenSize size)>;
void setScreenSizeHandler(ScreenSizeHandler handler);

// The whole screen as it looks now, screenSize() large. Throws PlatformError when no desktop is
// open or the server refuses the image.
common::Picture captureScreen();

}  // namespace platform
