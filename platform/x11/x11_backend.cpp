// The x11 backend's table: the real desktop, on the layer's own X connection.
#include "posix/posix_processes.h"
#include "src/internal.h"
#include "x11/x11_clipboard.h"
#include "x11/x11_connection.h"
#include "x11/x11_entries.h"

namespace platform::x11 {

// What we own on the clipboard goes to the clipboard manager while the connection still serves it.
void closeBackendState() {
    handClipboardToManager();
    destroyBackendState();
}

// Processes are not part of the X connection: the real desktop runs real programs.
bool startProgram(std::string_view fileName) { return posix::startProgram(fileName); }
bool openWithDesktopHandler(std::string_view target, std::function<void(bool)> answered) {
    return posix::openWithDesktopHandler(target, std::move(answered));
}
bool endProcess(std::uint32_t processId) { return posix::endProcess(processId); }
std::string processExecutable(std::uint32_t processId) { return posix::processExecutable(processId); }
std::optional<std::uint32_t> processUserId(std::uint32_t processId) { return posix::processUserId(processId); }

namespace {
const BackendTable table = PLATFORM_BACKEND_TABLE(BackendKind::X11);
}  // namespace

}  // namespace platform::x11

namespace platform {
const BackendTable& x11BackendTable() { return x11::table; }
}  // namespace platform
