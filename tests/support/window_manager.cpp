#include "tests/support/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/xvfb_display.h"

namespace testsupport {
namespace {
// A window manager that has taken over names its check window on the root window.
bool managerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &after, &data);
    const bool present = rc == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return present;
}

// The manager has set itself up when it maps a new top-level window. It names its check window
// before it is done starting and drops map requests that come meanwhile, so a probe window that
// does not come up within a moment is tried again with a fresh one.
bool probeComesUp(Display* display, std::chrono::steady_clock::time_point deadline) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = StructureNotifyMask;
    const Window probe = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0,
                                       CopyFromParent, InputOutput, CopyFromParent, CWEventMask,
                                       &attributes);
    XMapWindow(display, probe);
    XFlush(display);
    bool mapped = false;
    while (!mapped && std::chrono::steady_clock::now() < deadline) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            mapped = event.type == MapNotify && event.xmap.window == probe;
        }
        if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return mapped;
}
}  // namespace

WindowManager::WindowManager() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("no display for the window manager");
    pid_ = spawnProgram({"openbox", "--sm-disable"}, true);
    if (pid_ < 0) {
        XCloseDisplay(display);
        throw std::runtime_error("cannot start openbox");
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool running = false;
    while (!running && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        running = managerRuns(display);
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (running) {
        running = false;
        while (!running && std::chrono::steady_clock::now() < deadline)
            running = probeComesUp(display, std::min(deadline, std::chrono::steady_clock::now() +
                                                                   std::chrono::milliseconds(500)));
    }
    XCloseDisplay(display);
    if (!running) {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        throw std::runtime_error("openbox did not take over the screen (is it installed?)");
    }
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

}  // namespace testsupport
