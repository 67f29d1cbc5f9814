#include "platform/input.h"

#include "src/internal.h"

namespace platform {
namespace {
bool inputSinceLastLook = false;  // window thread only
}  // namespace

void noteSyntheticInput() { inputSinceLastLook = true; }

bool takeSyntheticInputNote() {
    // Two inputs before one look give a single true; the next look gets false.
    const bool noted = inputSinceLastLook;
    inputSinceLastLook = false;
    return noted;
}

void setCursorPosition(Point p) {
    // Noted before the call, so the flag stands even when the backend throws.
    noteSyntheticInput();
    backend().setCursorPosition(p);
}

void pressLeftButton() {
    noteSyntheticInput();
    backend().pressLeftButton();
}

void releaseLeftButton() {
    noteSyntheticInput();
    backend().releaseLeftButton();
}

// These come from another thread while the window thread may be closing the backend.
void releaseHeldButtonForExit() {
    useBackendFromAnyThread([](const BackendTable& table) { table.releaseHeldButtonForExit(); });
}

void releaseHeldButtonForStop() {
    useBackendFromAnyThread([](const BackendTable& table) { table.holdBackPresses(true); });
}

void resumePressesAfterStop() {
    useBackendFromAnyThread([](const BackendTable& table) { table.holdBackPresses(false); });
}

void waitMilliseconds(int milliseconds) {
    noteSyntheticInput();
    backend().waitMilliseconds(milliseconds);
}

}  // namespace platform
