#include "platform/backend.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "platform/errors.h"
#include "src/internal.h"
#include "src/window_thread_check.h"

namespace platform {
namespace {
// Read from any thread (a worker posting to the window thread wakes it through the table).
std::atomic<const BackendTable*> active{nullptr};
// How many opens of the active backend are not yet closed (window thread only): a library
// loaded before its caller opened the desktop, and the caller, share one backend.
int openCount = 0;
// Held while a table is opened or closed, and while a thread other than the window thread uses
// the active one (useBackendFromAnyThread).
std::mutex& tableChange() {
    static std::mutex lock;
    return lock;
}

const BackendTable& tableFor(BackendKind kind) {
    switch (kind) {
        case BackendKind::X11: return x11BackendTable();
        case BackendKind::Memory: return memoryBackendTable();
        case BackendKind::Closed: break;
    }
    return closedBackendTable();
}
}  // namespace

const BackendTable& backend() {
    const BackendTable* table = active.load(std::memory_order_acquire);
    return table ? *table : closedBackendTable();
}

namespace {
void closeActive() {
    const BackendTable& table = backend();
    openCount = 0;
    if (table.kind == BackendKind::Closed) return;
    forgetClipboardSession();
    forgetPageDocumentTokens();
    std::lock_guard guard(tableChange());
    active.store(nullptr, std::memory_order_release);
    table.closeBackendState();
}
}  // namespace

namespace {
// A desktop still open when the process ends is closed once, before the layer's own objects are
// destroyed: the button we hold is let go and the clipboard handed over, and whoever closes
// later (a library's unload, which runs after every exit handler) finds the desktop closed
// instead of a half-destroyed one.
// A child forked after the open shares the connection: only the process that opened closes.
pid_t openingProcess = 0;

void closeAtExit() {
    if (::getpid() == openingProcess) closeActive();
}

void closeWhenTheProcessEnds() {
    static const bool registered = [] {
        openingProcess = ::getpid();
        return std::atexit(closeAtExit) == 0;
    }();
    (void)registered;
}
}  // namespace

void useBackendFromAnyThread(void (*use)(const BackendTable& table)) {
    std::lock_guard guard(tableChange());
    use(backend());
}

void openBackend(BackendKind kind) {
    if (kind == BackendKind::Closed) return;
    if (kind == activeBackend()) {
        ++openCount;
        return;
    }
    closeActive();
    const BackendTable& table = tableFor(kind);
    {
        std::lock_guard guard(tableChange());
        table.openBackendState();
        // The opening thread is the window thread: debug builds hold the entries to it.
        active.store(&windowThreadChecked(table), std::memory_order_release);
    }
    // Registered at the first open, after the layer's static objects were made at its load, so
    // that it runs before they are destroyed.
    closeWhenTheProcessEnds();
    openCount = 1;
}

void closeBackend() {
    if (activeBackend() == BackendKind::Closed || --openCount > 0) return;
    closeActive();
}

BackendKind activeBackend() { return backend().kind; }

bool desktopReachable(std::string* why) {
    try {
        openBackend(BackendKind::X11);
    } catch (const PlatformError& error) {
        if (why) *why = error.what();
        return false;
    }
    closeBackend();
    return true;
}

}  // namespace platform
