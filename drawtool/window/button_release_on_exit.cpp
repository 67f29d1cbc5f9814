#include "drawtool/window/button_release_on_exit.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <exception>
#include <thread>

#include "platform/input.h"

namespace drawtool {
namespace {

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

[[noreturn]] void releaseAndTerminate() {
    platform::releaseHeldButtonForExit();
    std::abort();
}

}  // namespace

void releaseHeldButtonOnExit() {
    const sigset_t set = endingSignals();
    // Blocked here, so every thread made from now on (the toolkit's too) leaves them to ours.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int signalNumber = 0;
        if (sigwait(&set, &signalNumber) != 0) return;
        platform::releaseHeldButtonForExit();
        // End as the signal itself would have ended the program.
        signal(signalNumber, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signalNumber);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        raise(signalNumber);
        std::_Exit(128 + signalNumber);
    }).detach();
    std::set_terminate(releaseAndTerminate);
}

}  // namespace drawtool
