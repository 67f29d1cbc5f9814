#pragma once
// The primary screen: its size and a copy of what it shows now (on X11, the root window's image).
//
// Thread rule: the window thread.
#include "common/picture.h"

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

ScreenSize screenSize();

// The whole screen as it looks now, screenSize() large. Throws PlatformError when no desktop is
// open or the server refuses the image.
common::Picture captureScreen();

}  // namespace platform
