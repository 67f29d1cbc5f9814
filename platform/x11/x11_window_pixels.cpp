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
    // Rootless XWayland refuses every image of the root window: once seen, windows are read.
    bool rootUnreadable = false;
};

// Never destroyed: the backend's close at the process's exit closes it after the ordinary static
// objects may already be gone.
PixelConnection& pixelConnection() {
    static PixelConnection* connection = new PixelConnection;
    return *connection;
}

// Opens the reading connection on the display the layer talks to; null (reported) when it cannot.
Display* openedConnection(PixelConnection& connection) {
    if (connection.display) return connection.display;
    const std::string name = DisplayString(display());
    connection.display = XOpenDisplay(name.c_str());
    if (!connection.display) reportError(ErrorKind::Desktop, "cannot open a second connection to \"" + name + "\" to read window pixels");
    return connection.display;
}


// A rectangle of the screen: the read's, in screen pixels.
struct ScreenArea {
    long long left = 0, top = 0;
    int width = 0, height = 0;
};

enum class ReadOutcome { Read, Refused, Failed };

// The part of area that lies on the screen, read from the root window: what covers the window
// shows, as the player sees it.
ReadOutcome readFromRoot(Display* d, ConnectionErrorTrap& trap, Window rootWindow, const XWindowAttributes& screen,
                         const ScreenArea& area, common::Picture& read) {
    const long long shownLeft = std::max(area.left, 0LL), shownTop = std::max(area.top, 0LL);
    const long long shownRight = std::min(area.left + area.width, static_cast<long long>(screen.width));
    const long long shownBottom = std::min(area.top + area.height, static_cast<long long>(screen.height));
    if (shownLeft >= shownRight || shownTop >= shownBottom) return ReadOutcome::Read;
    XImage* image = XGetImage(d, rootWindow, static_cast<int>(shownLeft), static_cast<int>(shownTop),
                              static_cast<unsigned>(shownRight - shownLeft),
                              static_cast<unsigned>(shownBottom - shownTop), AllPlanes, ZPixmap);
    const int error = trap.takeError();
    if (error || !image) {
        if (image) XDestroyImage(image);
        return error == BadMatch ? ReadOutcome::Refused : ReadOutcome::Failed;
    }
    copyImageInto(image, read, static_cast<int>(shownLeft - area.left), static_cast<int>(shownTop - area.top));
    XDestroyImage(image);
    return ReadOutcome::Read;
}

// Copies the part of area that the window's inside (at insideLeft, insideTop on the screen,
// width x height) holds, read from the window itself. False when the server refused it.
bool paintWindowPart(Display* d, ConnectionErrorTrap& trap, Window window, long long insideLeft, long long insideTop,
                     int width, int height, const ScreenArea& area, common::Picture& read) {
    const long long left = std::max(area.left, insideLeft), top = std::max(area.top, insideTop);
    const long long right = std::min(area.left + area.width, insideLeft + width);
    const long long bottom = std::min(area.top + area.height, insideTop + height);
    if (left >= right || top >= bottom) return true;
    XImage* image = XGetImage(d, window, static_cast<int>(left - insideLeft), static_cast<int>(top - insideTop),
                              static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), AllPlanes,
                              ZPixmap);
    if (trap.takeError() || !image) {
        if (image) XDestroyImage(image);
        return false;
    }
    copyImageInto(image, read, static_cast<int>(left - area.left), static_cast<int>(top - area.top));
    XDestroyImage(image);
    return true;
}

// The top-level window (a child of the root) that holds window; None when it has vanished.
Window topLevelOf(Display* d, ConnectionErrorTrap& trap, Window rootWindow, Window window) {
    for (int depth = 0; depth < 64; ++depth) {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        const Status ok = XQueryTree(d, window, &rootReturn, &parent, &children, &count);
        if (children) XFree(children);
        if (!ok || trap.takeError()) return None;
        if (parent == rootWindow) return window;
        window = parent;
    }
    return None;
}

// Where the server keeps no image of the root window (rootless XWayland): the window's own
// image, then each viewable top-level window stacked above it painted over the part it covers,
// as the screen would show them. What lies outside the window stays black.
bool readFromWindows(Display* d, ConnectionErrorTrap& trap, Window rootWindow, Window window, const ScreenArea& area,
                     common::Picture& read) {
    XWindowAttributes own{};
    if (!XGetWindowAttributes(d, window, &own) || trap.takeError()) return false;
    int ownLeft = 0, ownTop = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, window, rootWindow, 0, 0, &ownLeft, &ownTop, &child) || trap.takeError())
        return false;
    if (!paintWindowPart(d, trap, window, ownLeft, ownTop, own.width, own.height, area, read)) return false;

    const Window topLevel = topLevelOf(d, trap, rootWindow, window);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (topLevel == None || !XQueryTree(d, rootWindow, &rootReturn, &parent, &children, &count) || trap.takeError()) {
        if (children) XFree(children);
        return topLevel != None;
    }
    // Bottom to top: the windows after the top-level one cover it.
    bool above = false;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == topLevel) {
            above = true;
            continue;
        }
        if (!above) continue;
        XWindowAttributes cover{};
        if (!XGetWindowAttributes(d, children[i], &cover) || trap.takeError()) continue;  // gone meanwhile
        if (cover.map_state != IsViewable || cover.c_class != InputOutput) continue;
        // A covering window that cannot be read (gone, or of another depth) leaves the part as read.
        paintWindowPart(d, trap, children[i], static_cast<long long>(cover.x) + cover.border_width,
                        static_cast<long long>(cover.y) + cover.border_width, cover.width, cover.height, area, read);
    }
    XFree(children);
    return true;
}

}  // namespace

bool readWindowPixels(WindowHandle window, int x1, int y1, int x2, int y2, common::Picture& out) {
    PixelConnection& connection = pixelConnection();
    std::lock_guard lock(connection.mutex);
    Display* d = openedConnection(connection);
    if (!d) return false;
    ConnectionErrorTrap trap(d);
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
    const ScreenArea area{static_cast<long long>(windowLeft) + x1, static_cast<long long>(windowTop) + y1,
                          read.width(), read.height()};
    bool done = false;
    if (!connection.rootUnreadable) {
        const ReadOutcome outcome = readFromRoot(d, trap, rootWindow, screen, area, read);
        if (outcome == ReadOutcome::Refused) connection.rootUnreadable = true;
        else if (outcome == ReadOutcome::Failed) return false;
        else done = true;
    }
    if (!done && !readFromWindows(d, trap, rootWindow, static_cast<Window>(window), area, read)) return false;
    out = std::move(read);
    return true;
}

void closeWindowPixelsConnection() {
    PixelConnection& connection = pixelConnection();
    std::lock_guard lock(connection.mutex);
    if (connection.display) XCloseDisplay(connection.display);
    connection.display = nullptr;
    connection.rootUnreadable = false;
}

}  // namespace platform::x11
