/*
 * Puts a real X11 window on the display, with its whole picture set as the background pixmap, so
 * no event loop is needed to answer exposures. Each show() composes the picture in memory, uploads
 * it to a pixmap, makes that the background and clears the window to display it. The public
 * operations that change the screen end in settle(), so a caller can read the screen as soon as
 * they return. All of them share one display connection, which stays open until the destructor.
 */
#include "tests/plugin/component_game_window.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/picture.h"
#include "console/plugin/giveup_picture.h"
#include "tests/plugin/component_fixture.h"
#include "tests/plugin/recogniser_fixture.h"

namespace plugin::testing {
namespace {
using namespace std::chrono_literals;

void paste(common::Picture& into, const common::Picture& picture, int left, int top) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) into.setPixel(left + x, top + y, picture.pixel(x, y));
}

// A picture into a pixmap of a 24-bit TrueColor screen (0x00RRGGBB pixels).
void putPicture(Display* display, Pixmap pixmap, const common::Picture& picture) {
    const int screen = DefaultScreen(display);
    // The buffer must come from malloc because XDestroyImage releases it with free. Each pixel
    // takes 4 bytes.
    auto* data = static_cast<char*>(std::malloc(static_cast<std::size_t>(picture.width()) * picture.height() * 4));
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, 0,
                                 data, picture.width(), picture.height(), 32, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const common::Colour c = picture.pixel(x, y);
            // Colour keeps red in its low byte and the screen wants it in the high one, so red and
            // blue change places: 0x9AF8FE becomes 0xFEF89A.
            XPutPixel(image, x, y, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
        }
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, picture.width(), picture.height());
    XFreeGC(display, gc);
    XDestroyImage(image);  // frees data
}

}  // namespace

GameWindow::GameWindow() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("no display for the game window");
    XSetWindowAttributes attributes{};
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 60, 40, kWidth, kHeight, 0, CopyFromParent,
                            InputOutput, CopyFromParent, 0, &attributes);
    std::string instance = "game", klass = "ShockwaveFlashPlayer";
    XClassHint hint{instance.data(), klass.data()};
    XSetClassHint(display_, window_, &hint);
    XSizeHints hints{};
    // The user-specified flags ask the window manager to keep this position and size rather than
    // choose its own.
    hints.flags = USPosition | USSize;
    hints.x = 60;
    hints.y = 40;
    hints.width = kWidth;
    hints.height = kHeight;
    XSetWMNormalHints(display_, window_, &hints);
    // The background is set before mapping, so the window already has its picture when it first
    // appears.
    show(false);
    XMapWindow(display_, window_);
    settle();
}

GameWindow::~GameWindow() {
    // destroy() sets window_ to 0, which keeps the window from being destroyed twice.
    if (window_) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void GameWindow::show(bool button) {
    common::Picture picture = filled(kWidth, kHeight, kField);
    paste(picture, drawnText(cp936("题A")), 410, 145);
    if (button) paste(picture, plugin::drawGiveUpButton(), 600, 140);
    Pixmap pixmap = XCreatePixmap(display_, window_, kWidth, kHeight, DefaultDepth(display_, DefaultScreen(display_)));
    putPicture(display_, pixmap, picture);
    XSetWindowBackgroundPixmap(display_, window_, pixmap);
    // The server keeps the pixmap for as long as the background uses it, so the client's reference
    // can go at once.
    XFreePixmap(display_, pixmap);
    // A new background alone does not repaint what is already visible; clearing does.
    XClearWindow(display_, window_);
    settle();
}

void GameWindow::move(int x, int y) {
    XMoveWindow(display_, window_, x, y);
    settle();
}

void GameWindow::destroy() {
    XDestroyWindow(display_, window_);
    window_ = 0;
    settle();
}

Window GameWindow::coverButton() {
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from framing or moving the cover.
    attributes.override_redirect = True;
    attributes.background_pixel = 0x404040;
    int x = 0, y = 0;
    Window child = 0;
    // The button's corner is translated to root coordinates at this moment, so the cover lands
    // correctly after a move or framing. It hides columns 10 to 19 of the button's top ten rows.
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 600, 140, &x, &y, &child);
    Window cover = XCreateWindow(display_, DefaultRootWindow(display_), x + 10, y, 10, 10, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, cover);
    settle();
    return cover;
}

void GameWindow::remove(Window other) {
    XDestroyWindow(display_, other);
    settle();
}

void GameWindow::settle() {
    // XSync waits only until the server has handled this connection's requests. The window manager
    // is a separate client, hence the pause after it.
    XSync(display_, False);
    // A window manager frames, places and maps the window; the server paints it.
    std::this_thread::sleep_for(300ms);
}

}  // namespace plugin::testing
