#pragma once
// Debug builds: the entries whose thread rule is the window thread check that they are called on
// the thread that opened the desktop, and end the program with the entry's name when not. The
// check sits in a table of its own beside the backend's, so that a release build calls the
// backend's table directly.
#include "src/internal.h"

namespace platform {

// The table to make active for opened, called on the thread that opens it (the window thread):
// opened itself in a release build, a checking table in front of it in a debug build.
const BackendTable& windowThreadChecked(const BackendTable& opened);

}  // namespace platform
