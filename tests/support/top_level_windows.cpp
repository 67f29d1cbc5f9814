/*
 * Puts a batch of windows on its own X connection and then watches how a window manager treats
 * them. The constructor creates and maps them; the later questions are answered by reading window
 * lists that the manager keeps as properties on the root window. Since the manager works in its
 * own time, the waiting methods read those lists again every 20 ms until the answer fits or the
 * deadline passes.
 */
#include "tests/support/top_level_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace testsupport {

TopLevelWindows::TopLevelWindows(int count, std::string classPrefix) : prefix_(std::move(classPrefix)) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the display for the windows");
    for (int i = 0; i < count; ++i) {
        Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), (i * 7) % 400, (i * 5) % 300, 60,
                                       40, 0, 0, 0xFFFFFF);
        std::string instance = "walk";
        std::string klass = className(i);
        XClassHint hint{instance.data(), klass.data()};
        // Set before the map request, so that a manager reacting to the new window already finds
        // its class.
        XSetClassHint(display_, w, &hint);
        XStoreName(display_, w, klass.c_str());
        XMapWindow(display_, w);
        windows_.push_back(w);
    }
    XSync(display_, False);
}

TopLevelWindows::~TopLevelWindows() {
    for (Window w : windows_) XDestroyWindow(display_, w);
    XCloseDisplay(display_);
}

std::vector<Window> TopLevelWindows::rootList(const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> list;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, property, False), 0,
                           1 << 20, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands format 32 items over as an array of long, also where long has 64 bits. A
        // property that does not exist reports format 0, which leaves the list empty.
        const long* values = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < items; ++i) list.push_back(static_cast<Window>(values[i]));
    }
    if (data) XFree(data);
    return list;
}

bool TopLevelWindows::waitUntilManaged(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<Window> clients = rootList("_NET_CLIENT_LIST");
        // Clients of other programs in the list do not matter, and with no windows of its own this
        // is true at once.
        if (std::all_of(windows_.begin(), windows_.end(), [&](Window w) {
                return std::find(clients.begin(), clients.end(), w) != clients.end();
            }))
            return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<Window> TopLevelWindows::managersStackingOrder() { return rootList("_NET_CLIENT_LIST_STACKING"); }

bool TopLevelWindows::raise(int i, std::chrono::milliseconds timeout) {
    const Window w = window(i);
    XRaiseWindow(display_, w);
    // The sync only proves that the server has taken the request. A manager may get it redirected
    // and restack later, hence the polling below.
    XSync(display_, False);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<Window> stacking = managersStackingOrder();
        if (!stacking.empty() && stacking.back() == w) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace testsupport
