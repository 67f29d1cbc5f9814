#include "tests/support/game_client.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

GameWindow::GameWindow(const std::map<std::string, std::string>& options) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("cannot make pipes");
    const std::string program = std::string(ZORVEX_BIN_DIR) + "/game";
    std::vector<std::string> arguments{"game"};
    for (const auto& [key, value] : options) arguments.push_back(value.empty() ? key : key + "=" + value);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
    if (pid_ < 0) throw std::runtime_error("cannot start the game");

    const std::string ready = readLine();
    if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("the game did not come up");
    std::istringstream fields(ready.substr(6));
    unsigned long top = 0, drawn = 0;
    if (!(fields >> top >> drawn >> left_ >> top_)) throw std::runtime_error("the game greeted oddly: " + ready);
    topLevel_ = static_cast<platform::WindowHandle>(top);
    drawn_ = static_cast<platform::WindowHandle>(drawn);
}

GameWindow::~GameWindow() {
    if (toGame_ >= 0) {
        const char quit[] = "quit\n";
        (void)!write(toGame_, quit, sizeof quit - 1);
        close(toGame_);
    }
    if (fromGame_ >= 0) close(fromGame_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

std::string GameWindow::readLine() {
    std::string line;
    for (;;) {
        pollfd fd{fromGame_, POLLIN, 0};
        if (poll(&fd, 1, 20000) <= 0) throw std::runtime_error("the game does not answer");
        char c;
        if (read(fromGame_, &c, 1) != 1) throw std::runtime_error("the game is gone");
        if (c == '\n') return line;
        line += c;
    }
}

void GameWindow::ask(const std::string& command) {
    const std::string line = command + "\n";
    if (write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("the game is gone");
    const std::string answer = readLine();
    if (answer != "ok") throw std::runtime_error("the game refused \"" + command + "\": " + answer);
}

void GameWindow::setWord(const std::string& utf8) { ask("word " + utf8); }
void GameWindow::showGiveUp(bool shown) { ask(shown ? "giveup show" : "giveup hide"); }
void GameWindow::setEdition(bool web) { ask(web ? "edition web" : "edition qq"); }

}  // namespace testsupport
