/*
 * Starts the game as a child program and steers it with text lines, one answer for each command,
 * after a greeting that gives its windows and position.
 */
#include "tests/support/game_client.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

GameWindow::GameWindow(const std::map<std::string, std::string>& options) {
    std::vector<std::string> argv{"game"};
    // {"KEY", "5"} becomes KEY=5, and an empty value leaves the bare KEY.
    for (const auto& [key, value] : options) argv.push_back(value.empty() ? key : key + "=" + value);
    program_ = std::make_unique<LineProgram>(std::string(ZORVEX_BIN_DIR) + "/game", argv, "the game");
    const std::string ready = program_->readLine();
    if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("the game did not come up");
    // "ready 41 42 10 20" gives top-level window 41, drawn window 42, left 10 and top 20.
    std::istringstream fields(ready.substr(6));
    unsigned long top = 0, drawn = 0;
    if (!(fields >> top >> drawn >> left_ >> top_)) throw std::runtime_error("the game greeted oddly: " + ready);
    topLevel_ = static_cast<platform::WindowHandle>(top);
    drawn_ = static_cast<platform::WindowHandle>(drawn);
}

GameWindow::~GameWindow() = default;

// Waits for the answer before returning, so commands and answers stay paired.
void GameWindow::ask(const std::string& command) {
    program_->send(command);
    const std::string answer = program_->readLine();
    if (answer != "ok") throw std::runtime_error("the game refused \"" + command + "\": " + answer);
}

void GameWindow::setWord(const std::string& utf8) { ask("word " + utf8); }
void GameWindow::showGiveUp(bool shown) { ask(shown ? "giveup show" : "giveup hide"); }
void GameWindow::setEdition(bool web) { ask(web ? "edition web" : "edition qq"); }

}  // namespace testsupport
