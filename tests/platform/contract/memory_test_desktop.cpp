/*
 * Plays the user and the other programs of the contract by forwarding each request to the memory
 * backend's own functions. The object holds no state: its calls work on the one desktop the layer
 * has open, which the constructor opens and the destructor closes, so handles and pixels belong to
 * that span. Windows and the screen picture are separate things here, so a shown window is made in
 * two steps: it is created and placed, then its colour is painted on the picture.
 */
#include "tests/platform/contract/memory_test_desktop.h"

#include <algorithm>
#include <optional>

#include "memory/memory_desktop.h"
#include "memory/memory_hotkeys.h"
#include "memory/memory_input.h"
#include "memory/memory_entries.h"
#include "memory/memory_processes.h"
#include "memory/memory_screen.h"
#include "platform/backend.h"
#include "platform/screen.h"

namespace contract {

MemoryTestDesktop::MemoryTestDesktop() {
    // Closing first makes the open below start from a closed layer, even when an earlier test left
    // a backend open.
    platform::closeBackend();
    platform::openBackend(platform::BackendKind::Memory);
}

MemoryTestDesktop::~MemoryTestDesktop() { platform::closeBackend(); }

platform::WindowHandle MemoryTestDesktop::makeWindow(platform::WindowHandle parent, const std::string& className,
                                                     const std::string& title, std::uint32_t processId) {
    return platform::memory::desktop().createWindow(parent, className, title, processId);
}

platform::WindowHandle MemoryTestDesktop::showWindow(platform::WindowHandle parent, int left, int top, int width,
                                                     int height, common::Colour colour, const std::string& className) {
    platform::WindowHandle w = platform::memory::desktop().createWindow(parent, className);
    platform::memory::moveWindow(w, left, top, width, height);
    // The memory desktop's screen is a picture: what a window shows is painted there.
    const std::optional<platform::Rect> place = platform::memory::windowRect(w);
    // The position is read back as a rectangle because left and top count from the parent for a
    // child, while the painting needs a place on the screen.
    common::Picture filled(width, height);
    // The cast makes the pixel count a std::size_t product, so a large width times height doesn't
    // overflow int.
    std::fill(filled.data(), filled.data() + static_cast<std::size_t>(width) * height, colour);
    platform::memory::showOnScreen(place->left, place->top, filled);
    return w;
}

void MemoryTestDesktop::destroyWindow(platform::WindowHandle window) {
    platform::memory::desktop().destroyWindow(window);
}

void MemoryTestDesktop::pressKeys(std::uint32_t modifiers, std::uint32_t virtualKey) {
    platform::memory::pressHotKey(modifiers, virtualKey);
}

void MemoryTestDesktop::holdKeysElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) {
    platform::memory::takeHotKeyElsewhere(modifiers, virtualKey);
}

void MemoryTestDesktop::releaseKeysElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) {
    platform::memory::releaseHotKeyElsewhere(modifiers, virtualKey);
}

// The memory desktop knows keys by their virtual key: a key that moves keeps its registrations.
void MemoryTestDesktop::moveKeyInKeymap(std::uint32_t) {}

void MemoryTestDesktop::takeKeyOffKeymap(std::uint32_t virtualKey) { platform::memory::takeKeyOffKeymap(virtualKey); }

void MemoryTestDesktop::placeCursor(platform::Point p) { platform::memory::placeCursor(p); }

// Asks the memory desktop, not platform::leftButtonHeld(), so a case can compare the layer's
// answer with the desktop's.
bool MemoryTestDesktop::leftButtonDown() { return platform::memory::leftButtonHeld(); }

platform::Point MemoryTestDesktop::screenExtent() const {
    const common::Picture& screen = platform::memory::desktop().screen;
    return {screen.width(), screen.height()};
}

void MemoryTestDesktop::showColour(int left, int top, int width, int height, common::Colour colour) {
    common::Picture& screen = platform::memory::desktop().screen;
    // The right and bottom edges are excluded: left 10 and width 3 paint columns 10, 11 and 12,
    // and a width or height of 0 paints nothing.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) screen.setPixel(x, y, colour);
}

void MemoryTestDesktop::provideProgram(const std::string& fileName) { platform::memory::provideProgram(fileName); }

}  // namespace contract
