/*
 * Hands the setting and the asking of a window's topmost state straight to the backend.
 */
#include "platform/window_manager.h"

#include "src/internal.h"

namespace platform {

bool setWindowTopmost(WindowHandle window, bool topmost) { return backend().setWindowTopmost(window, topmost); }
bool windowTopmost(WindowHandle window) { return backend().windowTopmost(window); }

}  // namespace platform
