#include "platform/processes.h"

#include "memory/memory_processes.h"
#include "platform/backend.h"
#include "x11/x11_processes.h"

namespace platform {

// Processes are not part of the X connection; the x11 backend stands for the real desktop.
bool startProgram(std::string_view fileName) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::startProgram(fileName);
        case BackendKind::Memory: return memory::startProgram(fileName);
        case BackendKind::Closed: break;
    }
    return false;
}

bool openWithDesktopHandler(std::string_view target) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::openWithDesktopHandler(target);
        case BackendKind::Memory: return memory::openWithDesktopHandler(target);
        case BackendKind::Closed: break;
    }
    return false;
}

bool endProcess(std::uint32_t processId) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::endProcess(processId);
        case BackendKind::Memory: return memory::endProcess(processId);
        case BackendKind::Closed: break;
    }
    return false;
}

std::string processExecutable(std::uint32_t processId) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::processExecutable(processId);
        case BackendKind::Memory: return memory::processExecutable(processId);
        case BackendKind::Closed: break;
    }
    return {};
}

}  // namespace platform
