#pragma once
// The contract's desktop on the memory backend: the backend is opened fresh for each case and
// closed after it; the user and the other programs are the memory desktop's own test calls.
#include "tests/platform/contract/contract.h"

namespace contract {

class MemoryTestDesktop : public TestDesktop {
public:
    MemoryTestDesktop();
    ~MemoryTestDesktop() override;

    platform::WindowHandle makeWindow(platform::WindowHandle parent, const std::string& className,
                                      const std::string& title, std::uint32_t processId) override;
    platform::WindowHandle showWindow(platform::WindowHandle parent, int left, int top, int width, int height,
                                      common::Colour colour, const std::string& className) override;
    void destroyWindow(platform::WindowHandle window) override;
    void pressKeys(std::uint32_t modifiers, std::uint32_t virtualKey) override;
    void holdKeysElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) override;
    void releaseKeysElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) override;
    void moveKeyInKeymap(std::uint32_t virtualKey) override;
    void takeKeyOffKeymap(std::uint32_t virtualKey) override;
    void placeCursor(platform::Point p) override;
    bool leftButtonDown() override;
    platform::Point screenExtent() const override;
    void showColour(int left, int top, int width, int height, common::Colour colour) override;
    void provideProgram(const std::string& fileName) override;
};

}  // namespace contract
