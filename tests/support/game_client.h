#pragma once
// The test game (tests/support/game_main.cpp) driven from a test: started on the current
// DISPLAY with its options, told to change its word, its edition and its give-up button.
#include <map>
#include <memory>
#include <string>

#include "platform/types.h"
#include "tests/support/line_program.h"
#include "common/non_copyable.h"

namespace testsupport {

class GameWindow : common::NonCopyable {
public:
    // Starts the game with options as KEY=VALUE arguments (see game_main.cpp; a value "" gives a
    // bare flag) and waits until its window is mapped. Throws std::runtime_error when it does not
    // come up.
    explicit GameWindow(const std::map<std::string, std::string>& options = {});
    // Tells the game to quit and waits for it.
    ~GameWindow();

    platform::WindowHandle topLevel() const { return topLevel_; }
    // The window the game is drawn in (the top-level window unless started with "inner").
    platform::WindowHandle drawn() const { return drawn_; }
    // Screen position of the drawn window's inside.
    int left() const { return left_; }
    int top() const { return top_; }

    // Each returns once the window shows the change.
    void setWord(const std::string& utf8);
    void showGiveUp(bool shown);
    void setEdition(bool web);

private:
    void ask(const std::string& command);

    std::unique_ptr<LineProgram> program_;
    platform::WindowHandle topLevel_ = 0, drawn_ = 0;
    int left_ = 0, top_ = 0;
};

}  // namespace testsupport
