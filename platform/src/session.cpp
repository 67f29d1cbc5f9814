/*
 * Reports the desktop session as the backend describes it, except that the Wayland flag is decided
 * here from the environment and overwrites the backend's own.
 */
#include "platform/session.h"

#include <cstdlib>
#include <string_view>

#include "src/internal.h"

namespace platform {
namespace {

// A WAYLAND_DISPLAY that is set but empty does not count.
bool environmentNamesWayland() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::string_view(type) == "wayland");
}

}  // namespace

DesktopSession desktopSession() {
    DesktopSession session = backend().displaySession();
    session.wayland = environmentNamesWayland();
    return session;
}

}  // namespace platform
