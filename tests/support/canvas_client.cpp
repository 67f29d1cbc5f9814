#include "tests/support/canvas_client.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>
#include <unistd.h>

#include "common/bmp.h"
#include "x11/x11_connection.h"

namespace testsupport {

CanvasWindow::CanvasWindow(int left, int top, int width, int height, CanvasKind kind, int frameMilliseconds) {
    char folder[] = "/tmp/canvas_XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the canvas");
    folder_ = folder;
    output_ = folder_ + "/canvas.bmp";

    std::vector<std::string> argv{"canvas", std::to_string(left), std::to_string(top), std::to_string(width),
                                  std::to_string(height), output_};
    if (kind == CanvasKind::Managed) argv.push_back("managed");
    if (frameMilliseconds > 0) argv.push_back("frame=" + std::to_string(frameMilliseconds));
    program_ = std::make_unique<LineProgram>(std::string(ZORVEX_BIN_DIR) + "/canvas", argv, "the canvas");

    const std::string ready = ask("");
    if (ready.rfind("ready ", 0) != 0) throw std::runtime_error("the canvas did not come up");
    std::istringstream fields(ready.substr(6));
    unsigned long id = 0;
    if (!(fields >> id >> left_ >> top_)) throw std::runtime_error("the canvas greeted oddly: " + ready);
    window_ = static_cast<platform::WindowHandle>(id);
}

CanvasWindow::~CanvasWindow() {
    // It saves its picture as it quits: only then do its files go.
    program_.reset();
    std::remove(output_.c_str());
    rmdir(folder_.c_str());
}

// Sends one command (none for the greeting) and reads its one-line answer.
std::string CanvasWindow::ask(const std::string& command) {
    // The server handles our own input requests before it answers a round trip; only then are
    // their events sure to be in the canvas's queue when it catches up.
    if (platform::x11::connected()) XSync(platform::x11::display(), False);
    if (!command.empty()) program_->send(command);
    return program_->readLine();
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
