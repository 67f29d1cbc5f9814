#pragma once
// The memory desktop's screen: a picture the test sets (1920x1080 white after a reset). A picture
// of another size is the screen changing size: the program's handler hears of it.
#include "common/picture.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "memory/memory_entries.h"

namespace platform::memory {

void setScreenPicture(common::Picture picture);
// Shows a picture on the screen with its top-left corner at (left, top); what falls off the
// screen is dropped. Safe while other threads read windows' pixels.
void showOnScreen(int left, int top, const common::Picture& picture);

// What the desktop's server is from now on (its xwayland and screenReadable; wayland comes from
// the environment as on a real desktop).
void setDesktopSession(DesktopSession session);

}  // namespace platform::memory
