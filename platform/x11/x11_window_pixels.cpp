#include "x11/x11_window_pixels.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "x11/x11_connection.h"
#include "x11/x11_image.h"

namespace platform::x11 {
namespace {

struct PixelConnection {
    std::mutex mutex;
    Display* display = nullptr;
};

// Never destroyed: the backend's close at the process's exit closes it after the ordinary static
// objects may already be gone.
PixelConnection& pixelConnection() {
    static PixelConnection* connection = new PixelConnection;
    return *connection;
}

// The connection of the read in progress on this thread, and the first error it met.
thread_local Display* trappedDisplay = nullptr;
thread_local int trappedError = 0;

class PixelErrorTrap {
public:
    explicit PixelErrorTrap(Display* display) : display_(display) {
        trappedDisplay = display;
        trappedError = 0;
    }
    ~PixelErrorTrap() {
        XSync(display_, False);
        trappedDisplay = nullptr;
    }
    PixelErrorTrap(const PixelErrorTrap&) = delete;
    PixelErrorTrap& operator=(const PixelErrorTrap&) = delete;

    bool failed() {
        XSync(display_, False);
        return trappedError != 0;
    }

private:
    Display* display_;
};

// Opens the reading connection on the display the layer talks to; null (reported) when it cannot.
Display* openedConnection(PixelConnection& connection) {
    if (connection.display) return connection.display;
    const std::string name = DisplayString(display());
    connection.display = XOpenDisplay(name.c_str());
    if (!connection.display) reportError("cannot open a second connection to \"" + name + "\" to read window pixels");
    return connection.display;
}

}  // namespace

bool catchWindowPixelsError(Display* display, const XErrorEvent& event) {
    if (trappedDisplay == nullptr || display != trappedDisplay) return false;
    if (trappedError == 0) trappedError = event.error_code;
    return true;
}

bool readWindowPixels(WindowHandle window, int x1, int y1, int x2, int y2, common::Picture& out) {
    PixelConnection& connection = pixelConnection();
    std::lock_guard lock(connection.mutex);
    Display* d = openedConnection(connection);
    if (!d) return false;
    PixelErrorTrap trap(d);
    const Window rootWindow = DefaultRootWindow(d);

    // Where the window's inside is on the screen now; a window manager's frame in between
    // (or any other parent) is part of the translation.
    int windowLeft = 0, windowTop = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, static_cast<Window>(window), rootWindow, 0, 0, &windowLeft, &windowTop, &child) ||
        trap.failed())
        return false;
    XWindowAttributes screen{};
    if (!XGetWindowAttributes(d, rootWindow, &screen) || trap.failed()) return false;

    common::Picture read(x2 - x1, y2 - y1);
    std::fill(read.data(), read.data() + static_cast<std::size_t>(read.width()) * read.height(), common::kBlack);

    // The part of the rectangle that lies on the screen, in screen pixels.
    const long long left = static_cast<long long>(windowLeft) + x1, top = static_cast<long long>(windowTop) + y1;
    const long long shownLeft = std::max(left, 0LL), shownTop = std::max(top, 0LL);
    const long long shownRight = std::min(left + read.width(), static_cast<long long>(screen.width));
    const long long shownBottom = std::min(top + read.height(), static_cast<long long>(screen.height));
    if (shownLeft < shownRight && shownTop < shownBottom) {
        XImage* image = XGetImage(d, rootWindow, static_cast<int>(shownLeft), static_cast<int>(shownTop),
                                  static_cast<unsigned>(shownRight - shownLeft),
                                  static_cast<unsigned>(shownBottom - shownTop), AllPlanes, ZPixmap);
        if (trap.failed() || !image) {
            if (image) XDestroyImage(image);
            return false;
        }
        copyImageInto(image, read, static_cast<int>(shownLeft - left), static_cast<int>(shownTop - top));
        XDestroyImage(image);
    }
    out = std::move(read);
    return true;
}

void closeWindowPixelsConnection() {
    PixelConnection& connection = pixelConnection();
    std::lock_guard lock(connection.mutex);
    if (connection.display) XCloseDisplay(connection.display);
    connection.display = nullptr;
}

}  // namespace platform::x11
