#pragma once
// The contract's desktop on a real X server: the program's X11BackendEnvironment keeps the
// layer's backend open on its Xvfb; the other programs are a connection of this desktop's own,
// the user is xdotool.
#include <vector>

#include "tests/platform/contract/contract.h"

// After GoogleTest (through contract.h): Xlib's macros would clash with its names.
#include <X11/Xlib.h>

namespace contract {

class X11TestDesktop : public TestDesktop {
public:
    X11TestDesktop();
    ~X11TestDesktop() override;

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

private:
    // The server's keyboard map from firstKeyCode_ on, as it was before the first change.
    void keepFirstKeymap();
    void setKeySymbol(int keycode, unsigned long keysym);

    Display* other_ = nullptr;
    std::vector<unsigned long> firstKeymap_;
    int firstKeyCode_ = 0;
    int symbolsPerKey_ = 0;
    std::vector<Window> made_;
    std::vector<std::string> programs_;
};

}  // namespace contract
