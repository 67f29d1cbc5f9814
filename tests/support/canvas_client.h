#pragma once
// The canvas program (tests/support/canvas_main.cpp) driven from a test: started at a screen
// place and size on the current DISPLAY, asked for its picture and its motion events.
#include <memory>
#include <string>
#include <vector>

#include "common/picture.h"
#include "platform/types.h"
#include "tests/support/line_program.h"
#include "common/non_copyable.h"

namespace testsupport {

// How the canvas's window meets the desktop: override-redirect, exactly where asked and seeing
// every motion; or an ordinary window that a window manager frames and places, seeing motion
// only while a button is held.
enum class CanvasKind { OverrideRedirect, Managed };

// One button 1 event as the canvas received it, at its root position.
struct CanvasEvent {
    std::string kind;  // "press", "release" or "motion"
    platform::Point at;
};

class CanvasWindow : common::NonCopyable {
public:
    // Starts the canvas and waits until its window is mapped. Throws std::runtime_error when it
    // does not come up. With frameMilliseconds the canvas takes the pointer once per frame of
    // that length, as a browser's page does; with 0 it joins every motion event.
    CanvasWindow(int left, int top, int width, int height,
                 CanvasKind kind = CanvasKind::OverrideRedirect, int frameMilliseconds = 0);
    // Tells the canvas to quit and waits for it.
    ~CanvasWindow();

    platform::WindowHandle window() const { return window_; }
    // Screen position of the window's inside (picture pixel (0, 0)); a window manager may have
    // placed it elsewhere than asked.
    int left() const { return left_; }
    int top() const { return top_; }

    // What the canvas holds, after every event sent to it so far.
    common::Picture picture();
    // Motion events it has seen so far, and their root positions in order of arrival.
    long motionCount();
    std::vector<platform::Point> motions();
    // Every press, release and motion so far, in order of arrival.
    std::vector<CanvasEvent> events();
    // A white picture and no motions.
    void clear();

private:
    std::string ask(const std::string& command);

    std::unique_ptr<LineProgram> program_;
    std::string folder_;
    std::string output_;
    platform::WindowHandle window_ = 0;
    int left_ = 0;
    int top_ = 0;
};

}  // namespace testsupport
