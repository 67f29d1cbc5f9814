#pragma once
// A window manager (openbox, as many players' desktops run) on the current DISPLAY for as long
// as the object lives: it frames, places and focuses top-level windows and grabs the buttons
// over them, as a player's desktop does.
#include <sys/types.h>

#include "common/non_copyable.h"

namespace testsupport {

class WindowManager : common::NonCopyable {
public:
    // Starts openbox and waits until it manages the screen. Throws std::runtime_error when it
    // is missing or does not take over.
    WindowManager();
    ~WindowManager();

private:
    pid_t pid_ = -1;
};

}  // namespace testsupport
