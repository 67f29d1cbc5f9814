#pragma once
// Chromium showing one address in a window of its own (an app window, not headless) on the
// current DISPLAY, with a fresh profile, for as long as the object lives: a real browser canvas
// for the drawing tests.
#include <string>
#include <sys/types.h>

#include "common/non_copyable.h"

namespace testsupport {

class BrowserWindow : common::NonCopyable {
public:
    // Starts Chromium at the screen place and size. Throws std::runtime_error when it cannot
    // start; whether the page came up is for the caller to see (the page reports to its server).
    BrowserWindow(const std::string& address, int left, int top, int width, int height);
    // Ends Chromium with every process it started, and removes the profile.
    ~BrowserWindow();

private:
    pid_t pid_ = -1;
    std::string profile_;
};

}  // namespace testsupport
