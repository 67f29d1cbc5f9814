#include "x11/x11_screen.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <bit>

#include "platform/errors.h"
#include "src/internal.h"
#include "x11/x11_connection.h"

namespace platform::x11 {
namespace {

// Where a channel's mask sits, and how wide it is, to scale it to 8 bits.
struct Channel {
    int shift = 0;
    int bits = 0;
    explicit Channel(unsigned long mask)
        : shift(mask ? std::countr_zero(mask) : 0), bits(std::popcount(mask)) {}
    std::uint32_t byte(unsigned long pixel, unsigned long mask) const {
        if (bits == 0) return 0;
        unsigned long value = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<std::uint32_t>(value >> (bits - 8));
        unsigned long max = (1ul << bits) - 1;
        return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
    }
};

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
    XRRUpdateConfiguration(&event);
    const ScreenSize now = rootSize(d);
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
        if (size != w.size) {
            w.size = size;
            deliverScreenSize(size);
        }
        image = rootImage(d, size);
    }
    if (!image) throw PlatformError("the X server refused the screen image");

    common::Picture picture(size.width, size.height);
    Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                  image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < size.height; ++y) {
        common::Colour* out = picture.row(y);
        if (direct) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < size.width; ++x) {
                std::uint32_t p = in[x];
                // 0x00RRGGBB on the server, 0x00BBGGRR in a picture.
                out[x] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
            }
            continue;
        }
        for (int x = 0; x < size.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            out[x] = red.byte(p, image->red_mask) | (green.byte(p, image->green_mask) << 8) |
                     (blue.byte(p, image->blue_mask) << 16);
        }
    }
    XDestroyImage(image);
    return picture;
}

}  // namespace platform::x11
