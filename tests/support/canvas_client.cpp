#include "tests/support/canvas_client.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <stdexcept>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "common/bmp.h"
#include "x11/x11_connection.h"

namespace testsupport {

CanvasWindow::CanvasWindow(int left, int top, int width, int height, CanvasKind kind, int frameMilliseconds) {
    char folder[] = "/tmp/canvas_XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the canvas");
    folder_ = folder;
    output_ = folder_ + "/canvas.bmp";

    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("cannot make pipes");
    const std::string program = std::string(ZORVEX_BIN_DIR) + "/canvas";
    const std::string args[] = {std::to_string(left), std::to_string(top),
                                std::to_string(width), std::to_string(height), output_};
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        std::vector<const char*> argv{"canvas"};
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        if (kind == CanvasKind::Managed) argv.push_back("managed");
        const std::string frame = "frame=" + std::to_string(frameMilliseconds);
        if (frameMilliseconds > 0) argv.push_back(frame.c_str());
        argv.push_back(nullptr);
        execv(program.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toCanvas_ = in[1];
    fromCanvas_ = out[0];
    if (pid_ < 0) throw std::runtime_error("cannot start the canvas");

    const std::string ready = ask("");
    if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("the canvas did not come up");
    std::istringstream fields(ready.substr(6));
    unsigned long id = 0;
    if (!(fields >> id >> left_ >> top_)) throw std::runtime_error("the canvas greeted oddly: " + ready);
    window_ = static_cast<platform::WindowHandle>(id);
}

CanvasWindow::~CanvasWindow() {
    if (toCanvas_ >= 0) {
        const char quit[] = "quit\n";
        (void)!write(toCanvas_, quit, sizeof quit - 1);
        close(toCanvas_);
    }
    if (fromCanvas_ >= 0) close(fromCanvas_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    std::remove(output_.c_str());
    rmdir(folder_.c_str());
}

// Sends one command (none for the greeting) and reads its one-line answer.
std::string CanvasWindow::ask(const std::string& command) {
    // The server handles our own input requests before it answers a round trip; only then are
    // their events sure to be in the canvas's queue when it catches up.
    if (platform::x11::connected()) XSync(platform::x11::display(), False);
    if (!command.empty()) {
        const std::string line = command + "\n";
        if (write(toCanvas_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            throw std::runtime_error("the canvas is gone");
    }
    std::string answer;
    for (;;) {
        pollfd fd{fromCanvas_, POLLIN, 0};
        if (poll(&fd, 1, 20000) <= 0) throw std::runtime_error("the canvas does not answer");
        char c;
        if (read(fromCanvas_, &c, 1) != 1) throw std::runtime_error("the canvas is gone");
        if (c == '\n') return answer;
        answer += c;
    }
}

common::Picture CanvasWindow::picture() {
    ask("save");
    return common::readBmpFile(output_);
}

long CanvasWindow::motionCount() { return std::stol(ask("count").substr(8)); }

std::vector<platform::Point> CanvasWindow::motions() {
    const std::string file = folder_ + "/motions.txt";
    ask("motions " + file);
    std::vector<platform::Point> points;
    std::ifstream in(file);
    platform::Point p;
    while (in >> p.x >> p.y) points.push_back(p);
    std::remove(file.c_str());
    return points;
}

std::vector<CanvasEvent> CanvasWindow::events() {
    const std::string file = folder_ + "/events.txt";
    ask("events " + file);
    std::vector<CanvasEvent> events;
    std::ifstream in(file);
    CanvasEvent e;
    while (in >> e.kind >> e.at.x >> e.at.y) events.push_back(e);
    std::remove(file.c_str());
    return events;
}

void CanvasWindow::clear() { ask("clear"); }

}  // namespace testsupport
