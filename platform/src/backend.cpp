#include "platform/backend.h"

#include <vector>

#include "memory/memory_desktop.h"
#include "x11/x11_connection.h"
#include "x11/x11_input.h"

namespace platform {
namespace {
BackendKind active = BackendKind::Closed;

std::vector<CloseHook>& closeHooks() {
    static std::vector<CloseHook> hooks;
    return hooks;
}
}  // namespace

void onBackendClose(CloseHook hook) {
    for (CloseHook h : closeHooks())
        if (h == hook) return;
    closeHooks().push_back(hook);
}

void openBackend(BackendKind kind) {
    if (kind == active) return;
    closeBackend();
    if (kind == BackendKind::X11) {
        x11::connect();
        try {
            x11::requireInputExtension();
        } catch (...) {
            x11::disconnect();
            throw;
        }
    }
    if (kind == BackendKind::Memory) memory::desktop().reset();
    active = kind;
}

void closeBackend() {
    if (active == BackendKind::Closed) return;
    for (CloseHook h : closeHooks()) h();
    if (active == BackendKind::X11) x11::disconnect();
    if (active == BackendKind::Memory) memory::desktop().reset();
    active = BackendKind::Closed;
}

BackendKind activeBackend() { return active; }

}  // namespace platform
