#include "platform/processes.h"

#include "platform/window_thread.h"
#include "src/internal.h"

namespace platform {

bool startProgram(std::string_view fileName) { return backend().startProgram(fileName); }
bool openWithDesktopHandler(std::string_view target) { return backend().openWithDesktopHandler(target, {}); }

bool openWithDesktopHandler(std::string_view target, std::function<void(bool opened)> answered) {
    if (!answered) return openWithDesktopHandler(target);
    // The backend answers on whichever thread watches the handler; the caller hears it on the
    // window thread.
    return backend().openWithDesktopHandler(target, [answered = std::move(answered)](bool opened) {
        postToWindowThread([answered, opened] { answered(opened); });
    });
}
bool endProcess(std::uint32_t processId) { return backend().endProcess(processId); }

std::string processExecutable(std::uint32_t processId) { return backend().processExecutable(processId); }

}  // namespace platform
