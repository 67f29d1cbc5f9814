// The real mouse: how many moves per second the layer's X11 backend delivers to an Xvfb server,
// every one arriving at the canvas program in order, beside xdotool making the same moves chained
// in one process, in the same run on the same server. Starts its own Xvfb.
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "tests/support/canvas_client.h"
#include "tests/support/xvfb_display.h"
#include "x11/x11_connection.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kMoves = 20000;
constexpr int kCanvasLeft = 0, kCanvasTop = 0, kCanvasWidth = 1000, kCanvasHeight = 800;
const platform::Point kParking{1800, 1000};  // outside the canvas: moves there are not counted

// A walk over the canvas row by row; consecutive points always differ, so each is one event.
std::vector<platform::Point> path() {
    std::vector<platform::Point> points;
    for (int i = 0; i < kMoves; ++i) points.push_back({10 + i % 900, 10 + (i / 900) % 700});
    return points;
}

struct Delivery {
    double seconds = 0;
    long arrived = 0;
    long outOfOrder = 0;
};

// Waits until the canvas has counted every move (or a long time passed), then checks the order.
Delivery collect(testsupport::CanvasWindow& canvas, Clock::time_point start,
                 const std::vector<platform::Point>& expected) {
    Delivery d;
    const auto deadline = start + std::chrono::seconds(120);
    while (canvas.motionCount() < static_cast<long>(expected.size()) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    d.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::vector<platform::Point> seen = canvas.motions();
    d.arrived = static_cast<long>(seen.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (i >= seen.size() || !(seen[i] == expected[i])) ++d.outOfOrder;
    return d;
}

void park(testsupport::CanvasWindow& canvas) {
    platform::setCursorPosition(kParking);
    XSync(platform::x11::display(), False);
    canvas.clear();
}

Delivery throughBackend(testsupport::CanvasWindow& canvas, const std::vector<platform::Point>& moves) {
    park(canvas);
    const auto start = Clock::now();
    for (platform::Point p : moves) platform::setCursorPosition(p);
    return collect(canvas, start, moves);
}

Delivery throughXdotool(testsupport::CanvasWindow& canvas, const std::vector<platform::Point>& moves) {
    park(canvas);
    std::vector<std::string> words{"xdotool"};
    for (platform::Point p : moves) {
        words.push_back("mousemove");
        words.push_back(std::to_string(p.x));
        words.push_back(std::to_string(p.y));
    }
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp("xdotool", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("xdotool failed (is it installed?)");
    return collect(canvas, start, moves);
}

void print(const char* who, const Delivery& d) {
    std::printf("%s: %d moves in %.3f s = %.0f moves/s, %ld lost, %ld out of order\n", who,
                kMoves, d.seconds, kMoves / d.seconds, kMoves - d.arrived, d.outOfOrder);
}
}  // namespace

int main() {
    try {
        testsupport::XvfbDisplay display;
        platform::openBackend(platform::BackendKind::X11);
        testsupport::CanvasWindow canvas(kCanvasLeft, kCanvasTop, kCanvasWidth, kCanvasHeight);
        const std::vector<platform::Point> moves = path();

        // A first round of each warms the server and the programs; the second is measured.
        throughBackend(canvas, moves);
        throughXdotool(canvas, moves);
        const Delivery backend = throughBackend(canvas, moves);
        const Delivery xdotool = throughXdotool(canvas, moves);

        print("x11 backend", backend);
        print("xdotool", xdotool);
        std::printf("ratio x11 backend/xdotool (moves per second): %.2f\n",
                    xdotool.seconds / backend.seconds);
        platform::closeBackend();
        return backend.arrived == kMoves && backend.outOfOrder == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mouse_rate_bench: %s\n", error.what());
        return 1;
    }
}
