#include "platform/input.h"

#include "memory/memory_input.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "src/input_activity.h"
#include "x11/x11_input.h"

namespace platform {
namespace {
[[noreturn]] void noBackend() { throw PlatformError("no desktop is open for mouse input"); }
bool inputSinceLastLook = false;  // window thread only
}  // namespace

void noteSyntheticInput() { inputSinceLastLook = true; }

bool takeSyntheticInputNote() {
    const bool noted = inputSinceLastLook;
    inputSinceLastLook = false;
    return noted;
}

Point cursorPosition() {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::cursorPosition();
        case BackendKind::Memory: return memory::cursorPosition();
        case BackendKind::Closed: break;
    }
    noBackend();
}

void setCursorPosition(Point p) {
    noteSyntheticInput();
    switch (activeBackend()) {
        case BackendKind::X11: return x11::setCursorPosition(p);
        case BackendKind::Memory: return memory::setCursorPosition(p);
        case BackendKind::Closed: break;
    }
    noBackend();
}

void pressLeftButton() {
    noteSyntheticInput();
    switch (activeBackend()) {
        case BackendKind::X11: return x11::pressLeftButton();
        case BackendKind::Memory: return memory::pressLeftButton();
        case BackendKind::Closed: break;
    }
    noBackend();
}

void releaseLeftButton() {
    noteSyntheticInput();
    switch (activeBackend()) {
        case BackendKind::X11: return x11::releaseLeftButton();
        case BackendKind::Memory: return memory::releaseLeftButton();
        case BackendKind::Closed: break;
    }
    noBackend();
}

void releaseHeldButtonForExit() {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::releaseHeldButtonForExit();
        case BackendKind::Memory: return memory::releaseHeldButtonForExit();
        case BackendKind::Closed: break;
    }
}

void waitMilliseconds(int milliseconds) {
    noteSyntheticInput();
    switch (activeBackend()) {
        case BackendKind::X11: return x11::waitMilliseconds(milliseconds);
        case BackendKind::Memory: return memory::waitMilliseconds(milliseconds);
        case BackendKind::Closed: break;
    }
    noBackend();
}

}  // namespace platform
