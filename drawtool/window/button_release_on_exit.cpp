#include "drawtool/window/button_release_on_exit.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <exception>
#include <thread>

#include "platform/input.h"

namespace drawtool {
namespace {

sigset_t watchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&set, signalNumber);
    return set;
}

// The signal's own default action, taken on this thread: the only one where it is not blocked.
void actAsTheSignalWould(int signalNumber) {
    signal(signalNumber, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signalNumber);
    pthread_sigmask(SIG_BLOCK, &one, nullptr);
}

// Ctrl+Z in the terminal, or the job control of the player's shell: the program stops with the
// button up, and presses nothing until it runs again. Then a stroke that the stop cut off
// carries on from where it stood (see DrawingRun).
void stopWithTheButtonUp() {
    platform::releaseHeldButtonForStop();
    actAsTheSignalWould(SIGTSTP);  // returns once the program is continued (SIGCONT)
    platform::resumePressesAfterStop();
}

[[noreturn]] void releaseAndTerminate() {
    platform::releaseHeldButtonForExit();
    std::abort();
}

}  // namespace

void releaseHeldButtonOnExit() {
    const sigset_t set = watchedSignals();
    // Blocked here, so every thread made from now on (the toolkit's too) leaves them to ours.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (;;) {
            int signalNumber = 0;
            if (sigwait(&set, &signalNumber) != 0) return;
            if (signalNumber == SIGTSTP) {
                stopWithTheButtonUp();
                continue;
            }
            platform::releaseHeldButtonForExit();
            // End as the signal itself would have ended the program (SIGQUIT with its core).
            actAsTheSignalWould(signalNumber);
            std::_Exit(128 + signalNumber);
        }
    }).detach();
    std::set_terminate(releaseAndTerminate);
}

}  // namespace drawtool
