#pragma once
// Another program's game window on the X server of $DISPLAY, for the component's X11 tests and
// benchmark: 900 x 600 at (60, 40), class "ShockwaveFlashPlayer", showing the question field with
// "题A" at (410, 145) and, on command, the give-up button at (600, 140). Its picture is its
// background, so the server paints it again whenever it shows (after a window manager frames it,
// or something above it goes away).
#include <X11/Xlib.h>

#include "platform/types.h"
#include "common/non_copyable.h"

namespace plugin::testing {

class GameWindow : common::NonCopyable {
public:
    static constexpr int kWidth = 900, kHeight = 600;

    // Throws std::runtime_error when the display cannot be opened.
    GameWindow();
    ~GameWindow();

    platform::WindowHandle handle() const { return static_cast<platform::WindowHandle>(window_); }

    void show(bool button);
    void move(int x, int y);
    void destroy();
    // Another program's window over part of the button, on top of everything; remove() takes it away.
    Window coverButton();
    void remove(Window other);

private:
    void settle();

    Display* display_ = nullptr;
    Window window_ = 0;
};

}  // namespace plugin::testing
