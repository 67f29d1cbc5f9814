#include "src/window_thread_check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {

#ifdef NDEBUG

const BackendTable& windowThreadChecked(const BackendTable& opened) { return opened; }

#else

namespace {
// What the checking table calls after its check, and the thread it allows; both set at an open,
// under the layer's lock against a change of table.
std::atomic<const BackendTable*> behindCheck{nullptr};
std::atomic<std::thread::id> windowThread;

void checkWindowThread(const char* entry) {
    if (std::this_thread::get_id() == windowThread.load(std::memory_order_relaxed)) return;
    std::fprintf(stderr,
                 "platform: %s() called off the window thread (the thread that opened the desktop); "
                 "its public header's thread rule says window thread\n",
                 entry);
    std::abort();
}
}  // namespace

namespace checked {
#define PLATFORM_CHECKED_window(Result, name, parameters, arguments) \
    Result name parameters {                                          \
        checkWindowThread(#name);                                     \
        return behindCheck.load(std::memory_order_acquire)->name arguments; \
    }
#define PLATFORM_CHECKED_any(Result, name, parameters, arguments)
#define PLATFORM_CHECKED(visibility, thread, Result, name, parameters, arguments) \
    PLATFORM_CHECKED_##thread(Result, name, parameters, arguments)
namespace {
PLATFORM_BACKEND_ENTRIES(PLATFORM_CHECKED)
}  // namespace
}  // namespace checked

namespace {
// The backend's own entry where any thread may call it, the check in front of it elsewhere.
#define PLATFORM_CHECKING_window(name) checking.name = checked::name;
#define PLATFORM_CHECKING_any(name) checking.name = opened.name;
#define PLATFORM_CHECKING(visibility, thread, Result, name, parameters, arguments) PLATFORM_CHECKING_##thread(name)
BackendTable checkingTable(const BackendTable& opened) {
    BackendTable checking;
    checking.kind = opened.kind;
    PLATFORM_BACKEND_ENTRIES(PLATFORM_CHECKING)
    return checking;
}
}  // namespace

const BackendTable& windowThreadChecked(const BackendTable& opened) {
    // One checking table per backend, made once: a thread that still holds one from an earlier
    // open reads a table that never changes.
    static const BackendTable x11 = checkingTable(x11BackendTable());
    static const BackendTable memory = checkingTable(memoryBackendTable());
    windowThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    behindCheck.store(&opened, std::memory_order_release);
    if (&opened == &x11BackendTable()) return x11;
    if (&opened == &memoryBackendTable()) return memory;
    return opened;
}

#endif

}  // namespace platform
