#include "tests/platform/contract/memory_test_desktop.h"

#include "memory/memory_desktop.h"
#include "memory/memory_hotkeys.h"
#include "memory/memory_input.h"
#include "memory/memory_processes.h"
#include "platform/backend.h"
#include "platform/screen.h"

namespace contract {

MemoryTestDesktop::MemoryTestDesktop() {
    platform::closeBackend();
    platform::openBackend(platform::BackendKind::Memory);
}

MemoryTestDesktop::~MemoryTestDesktop() { platform::closeBackend(); }

platform::WindowHandle MemoryTestDesktop::makeWindow(platform::WindowHandle parent, const std::string& className,
                                                     const std::string& title, std::uint32_t processId) {
    return platform::memory::desktop().createWindow(parent, className, title, processId);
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

void MemoryTestDesktop::placeCursor(platform::Point p) { platform::memory::placeCursor(p); }

platform::Point MemoryTestDesktop::screenExtent() const {
    const common::Picture& screen = platform::memory::desktop().screen;
    return {screen.width(), screen.height()};
}

void MemoryTestDesktop::showColour(int left, int top, int width, int height, common::Colour colour) {
    common::Picture& screen = platform::memory::desktop().screen;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) screen.setPixel(x, y, colour);
}

void MemoryTestDesktop::provideProgram(const std::string& fileName) { platform::memory::provideProgram(fileName); }

}  // namespace contract
