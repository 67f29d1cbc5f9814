// The walk over the desktop's window tree that 网页是否打开完毕 makes (no browser window on the
// desktop, so every window is looked at), on a fresh Xvfb with a hundred top-level windows of
// another program: first with no window manager, then, in the same run and over the same windows,
// under openbox, which frames them all. Prints the time per walk of each and their ratio.
// Usage: window_walk_bench [windows (100)] [walks (20)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "picsearch/page_open_check.h"
#include "platform/backend.h"
#include "tests/support/top_level_windows.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_display.h"

namespace {
using Clock = std::chrono::steady_clock;

// The median time of one walk, in milliseconds.
double millisecondsPerWalk(int walks) {
    std::vector<double> times;
    for (int i = 0; i < walks; ++i) {
        const auto start = Clock::now();
        const int found = picsearch::PageIsOpen("no such page");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (found != 0) std::fprintf(stderr, "a page was found where there is none\n");
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    const int windowCount = argc > 1 ? std::atoi(argv[1]) : 100;
    const int walks = argc > 2 ? std::atoi(argv[2]) : 20;
    testsupport::XvfbDisplay display(1280, 1024);
    platform::openBackend(platform::BackendKind::X11);
    double bare = 0, managed = 0;
    {
        testsupport::TopLevelWindows windows(windowCount, "Walk");
        bare = millisecondsPerWalk(walks);
        testsupport::WindowManager openbox;
        if (!windows.waitUntilManaged()) {
            std::fprintf(stderr, "openbox did not manage every window\n");
            return 1;
        }
        managed = millisecondsPerWalk(walks);
    }
    platform::closeBackend();
    std::printf("%d top-level windows, median of %d walks\n", windowCount, walks);
    std::printf("window walk without a window manager: %.2f ms\n", bare);
    std::printf("window walk with a window manager (openbox): %.2f ms\n", managed);
    std::printf("window walk with a window manager vs without: %.1fx\n", managed / bare);
    return 0;
}
