#include "platform/backend.h"

#include <atomic>

#include "src/internal.h"

namespace platform {
namespace {
// Read from any thread (a worker posting to the window thread wakes it through the table).
std::atomic<const BackendTable*> active{nullptr};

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

void openBackend(BackendKind kind) {
    if (kind == activeBackend()) return;
    closeBackend();
    const BackendTable& table = tableFor(kind);
    table.open();
    active.store(&table, std::memory_order_release);
}

void closeBackend() {
    const BackendTable& table = backend();
    if (table.kind == BackendKind::Closed) return;
    forgetClipboardSession();
    forgetPageDocumentTokens();
    active.store(nullptr, std::memory_order_release);
    table.close();
}

BackendKind activeBackend() { return backend().kind; }

}  // namespace platform
