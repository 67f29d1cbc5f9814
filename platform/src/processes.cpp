#include "platform/processes.h"

#include "platform/window_thread.h"
#include "posix/posix_processes.h"
#include "src/internal.h"

namespace platform {

bool openWithDesktopHandler(std::string_view target) { return backend().openWithDesktopHandler(target, {}); }

bool openWithDesktopHandler(std::string_view target, std::function<void(bool opened)> answered) {
    if (!answered) return openWithDesktopHandler(target);
    // The backend answers on whichever thread watches the handler; the caller hears it on the
    // window thread.
    return backend().openWithDesktopHandler(target, [answered = std::move(answered)](bool opened) {
        postToWindowThread([answered, opened] { answered(opened); });
    });
}
// Not the backend's: a program runs the same whichever desktop is open, or none (the character
// sheets are drawn by a browser without a window).
ProgramRun runProgram(std::string_view program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit, const std::atomic<bool>* stop) {
    return posix::runProgram(program, arguments, timeLimit, stop);
}

std::string describe(const ProgramRun& run) {
    switch (run.ending) {
        case ProgramRun::Ending::Exited: return "exited with status " + std::to_string(run.status);
        case ProgramRun::Ending::Signalled: return "was ended by signal " + std::to_string(run.signal);
        case ProgramRun::Ending::CouldNotStart: return "could not be started";
        case ProgramRun::Ending::TimedOut: return "ran past its time limit and was ended";
        case ProgramRun::Ending::Stopped: return "was stopped";
    }
    return "ended";
}

}  // namespace platform
