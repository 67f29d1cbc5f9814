/*
 * Keeps the root window's size current and takes pictures of the whole screen. The first call of
 * screenSize or captureScreen starts the watch; from then on handleScreenEvent updates the stored
 * size and passes changes on. captureScreen reads the root image at the stored size, retries after
 * asking the server for the size, and at last turns to the desktop's screenshot service.
 */
#include "x11/x11_screen.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include "platform/errors.h"
#include "src/internal.h"
#include "src/portal_screenshot.h"
#include "x11/x11_connection.h"
#include "x11/x11_image.h"

namespace platform::x11 {
namespace {

ScreenWatch& watch() { return state().screen; }

ScreenSize rootSize(Display* d) {
    Window rootReturn = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, root(), &rootReturn, &x, &y, &width, &height, &border, &depth)) {
        int screen = DefaultScreen(d);
        return {DisplayWidth(d, screen), DisplayHeight(d, screen)};
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

bool handleScreenEvent(XEvent& event) {
    ScreenWatch& w = watch();
    if (w.randrEventBase < 0 || event.type != w.randrEventBase + RRScreenChangeNotify) return false;
    Display* d = display();
    // Xlib refreshes its own record of the screen here, which rootSize falls back on when the
    // geometry request fails.
    XRRUpdateConfiguration(&event);
    const ScreenSize now = rootSize(d);
    // RandR also reports changes that leave the size alone, and captureScreen may have delivered
    // this size already; neither is delivered again.
    if (now == w.size) return true;
    w.size = now;
    deliverScreenSize(now);
    return true;
}

namespace {

// From the first use on: the size as the server has it now, then every RandR change.
ScreenWatch& watched() {
    ScreenWatch& w = watch();
    if (w.watching) return w;
    Display* d = display();
    w.watching = true;
    w.size = rootSize(d);
    int errorBase = 0;
    if (XRRQueryExtension(d, &w.randrEventBase, &errorBase)) {
        XRRSelectInput(d, root(), RRScreenChangeNotifyMask);
    } else {
        // Without RandR the base stays negative, so handleScreenEvent takes no event and the size
        // changes only through captureScreen.
        w.randrEventBase = -1;
    }
    return w;
}

}  // namespace

ScreenSize screenSize() { return watched().size; }

namespace {

XImage* rootImage(Display* d, ScreenSize size) {
    ErrorTrap trap;
    XImage* image = XGetImage(d, root(), 0, 0, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height),
                              AllPlanes, ZPixmap);
    // An image that came with an error is dropped, so the caller gets either a good image, which
    // it must destroy, or null.
    if (trap.failed() && image) {
        XDestroyImage(image);
        image = nullptr;
    }
    return image;
}

}  // namespace

common::Picture captureScreen() {
    Display* d = display();
    ScreenSize size = screenSize();
    XImage* image = rootImage(d, size);
    if (!image) {
        // The screen changed size and its notification is still on the way: ask the server.
        ScreenWatch& w = watched();
        size = rootSize(d);
        // If 1920x1080 is stored but the screen has shrunk to 1280x720, the first request reaches
        // outside the root and fails; the new size is stored and delivered before the retry.
        if (size != w.size) {
            w.size = size;
            deliverScreenSize(size);
        }
        image = rootImage(d, size);
    }
    // Rootless XWayland keeps no image of the screen: the desktop's screenshot service takes it.
    if (!image) {
        try {
            return portalScreenshot();
        } catch (const ScreenCaptureError& error) {
            // Only a refusal gets the X server's part added to its message; other failures pass
            // through unchanged.
            if (error.failure() != ScreenCaptureFailure::ServerRefused) throw;
            throw ScreenCaptureError(ScreenCaptureFailure::ServerRefused,
                                     std::string("the X server refused the screen image; ") + error.what());
        }
    }

    common::Picture picture(size.width, size.height);
    copyImageInto(image, picture, 0, 0);
    XDestroyImage(image);
    return picture;
}

}  // namespace platform::x11
