#pragma once
// The primary screen: its size and a copy of what it shows now (on X11, the root window's image).
//
// Thread rule: the window thread (setScreenSizeHandler's handler runs there too).
#include <functional>

#include <string>

#include "common/picture.h"
#include "platform/errors.h"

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

// Why captureScreen gave no picture.
enum class ScreenCaptureFailure {
    NoDesktop,           // no desktop is open
    ServerRefused,       // the X server refused the image, and no screenshot service was there to ask
    ServiceRefused,      // the desktop's screenshot service refused or the player cancelled it
    ServiceFailed,       // the service answered with no usable picture, or not in time
};

class ScreenCaptureError : public PlatformError {
public:
    ScreenCaptureError(ScreenCaptureFailure failure, const std::string& message)
        : PlatformError(message), failure_(failure) {}
    ScreenCaptureFailure failure() const { return failure_; }

private:
    ScreenCaptureFailure failure_;
};

// The whole screen as it looks now, screenSize() large. Where the X server keeps no image of
// the screen (rootless XWayland), the desktop's screenshot service (the XDG desktop portal, over
// the session bus) takes it. Throws ScreenCaptureError when neither gives it.
common::Picture captureScreen();

}  // namespace platform
