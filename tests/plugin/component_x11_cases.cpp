// The component's members against a real window on a real X server: a game window of another
// program whose background shows the question field, the question and (on command) the give-up
// button. Built into one program without and one under a window manager (which frames the game
// window in a window of its own).
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "console/plugin/giveup_picture.h"
#include "tests/plugin/component_fixture.h"
#include "tests/plugin/recognition_fixture.h"

namespace {
using namespace std::chrono_literals;
using namespace plugin::testing;
using platform::ObjectRef;

constexpr int kWidth = 900, kHeight = 600;

// Another program's game window: its picture is its background, so the server paints it again
// whenever it shows (after a window manager frames it, or something above it goes away).
class GameWindow {
public:
    GameWindow() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) throw std::runtime_error("no display for the game window");
        XSetWindowAttributes attributes{};
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), 60, 40, kWidth, kHeight, 0, CopyFromParent,
                                InputOutput, CopyFromParent, 0, &attributes);
        std::string instance = "game", klass = "ShockwaveFlashPlayer";
        XClassHint hint{instance.data(), klass.data()};
        XSetClassHint(display_, window_, &hint);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = 60;
        hints.y = 40;
        hints.width = kWidth;
        hints.height = kHeight;
        XSetWMNormalHints(display_, window_, &hints);
        show(false);
        XMapWindow(display_, window_);
        settle();
    }
    ~GameWindow() {
        if (window_) XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    platform::WindowHandle handle() const { return static_cast<platform::WindowHandle>(window_); }

    // The field with "题A" at (410, 145) and, when asked, the button at (600, 140).
    void show(bool button) {
        common::Picture picture = filled(kWidth, kHeight, kField);
        paste(picture, drawnText(cp936("题A")), 410, 145);
        if (button) paste(picture, plugin::drawGiveUpButton(), 600, 140);
        Pixmap pixmap = XCreatePixmap(display_, window_, kWidth, kHeight, DefaultDepth(display_, DefaultScreen(display_)));
        putPicture(pixmap, picture);
        XSetWindowBackgroundPixmap(display_, window_, pixmap);
        XFreePixmap(display_, pixmap);
        XClearWindow(display_, window_);
        settle();
    }

    void move(int x, int y) {
        XMoveWindow(display_, window_, x, y);
        settle();
    }

    void destroy() {
        XDestroyWindow(display_, window_);
        window_ = 0;
        settle();
    }

    // Another program's window over the button, on top of everything.
    Window coverButton() {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0x404040;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 600, 140, &x, &y, &child);
        Window cover = XCreateWindow(display_, DefaultRootWindow(display_), x + 10, y, 10, 10, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display_, cover);
        settle();
        return cover;
    }
    void remove(Window other) {
        XDestroyWindow(display_, other);
        settle();
    }

private:
    static void paste(common::Picture& into, const common::Picture& picture, int left, int top) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) into.setPixel(left + x, top + y, picture.pixel(x, y));
    }

    // A picture into a pixmap of a 24-bit TrueColor screen (0x00RRGGBB pixels).
    void putPicture(Pixmap pixmap, const common::Picture& picture) {
        const int screen = DefaultScreen(display_);
        auto* data = static_cast<char*>(std::malloc(static_cast<std::size_t>(picture.width()) * picture.height() * 4));
        XImage* image = XCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap,
                                     0, data, picture.width(), picture.height(), 32, 0);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const common::Colour c = picture.pixel(x, y);
                XPutPixel(image, x, y, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
            }
        GC gc = XCreateGC(display_, pixmap, 0, nullptr);
        XPutImage(display_, pixmap, gc, image, 0, 0, 0, 0, picture.width(), picture.height());
        XFreeGC(display_, gc);
        XDestroyImage(image);  // frees data
    }

    void settle() {
        XSync(display_, False);
        // A window manager frames, places and maps the window; the server paints it.
        std::this_thread::sleep_for(300ms);
    }

    Display* display_ = nullptr;
    Window window_ = 0;
};

class ComponentOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponent();
        object = newScreenObject();
        ASSERT_NE(object, nullptr);
        configure(object, data.path());
    }
    void TearDown() override { object.reset(); }

    std::string giveUp() { return findGiveUp(object, 595, 135, 647, 161); }
    std::string question() { return readText(object, 402, 138, 595, 160); }

    DataFolder data;
    GameWindow game;
    ObjectRef object;
};

TEST_F(ComponentOnX11, TheBoundWindowsButtonAndQuestionAreReadWhereTheWindowIsNow) {
    ASSERT_EQ(bindTo(object, game.handle()).toInteger(), 1);
    EXPECT_EQ(giveUp(), "-1|-1|-1");
    EXPECT_EQ(question(), cp936("题A"));
    game.show(true);
    EXPECT_EQ(giveUp(), "0|600|140");
    game.move(5, 120);
    EXPECT_EQ(giveUp(), "0|600|140");
    EXPECT_EQ(question(), cp936("题A"));
    game.show(false);
    EXPECT_EQ(giveUp(), "-1|-1|-1");
}

TEST_F(ComponentOnX11, WhatCoversTheButtonIsWhatThePlayerSees) {
    ASSERT_EQ(bindTo(object, game.handle()).toInteger(), 1);
    game.show(true);
    const Window cover = game.coverButton();
    EXPECT_EQ(giveUp(), "-1|-1|-1");
    game.remove(cover);
    EXPECT_EQ(giveUp(), "0|600|140");
}

TEST_F(ComponentOnX11, AHandleThatIsNoWindowAndAWindowThatVanishedReadNothing) {
    game.show(true);
    EXPECT_EQ(bindTo(object, 0x7FFFFFF0).toInteger(), 0);
    EXPECT_EQ(giveUp(), "-1|-1|-1");
    ASSERT_EQ(bindTo(object, game.handle()).toInteger(), 1);
    EXPECT_EQ(giveUp(), "0|600|140");
    game.destroy();
    EXPECT_EQ(giveUp(), "-1|-1|-1");
    EXPECT_EQ(question(), "");
}

// Worker threads read while another binds the object again and again, as the console's threads
// do with no lock of their own; every answer is the bound window's whole answer.
TEST_F(ComponentOnX11, ReadsFromSeveralThreadsWhileTheObjectIsBoundAgain) {
    game.show(true);
    ASSERT_EQ(bindTo(object, game.handle()).toInteger(), 1);
    std::atomic<int> readersDone{0}, wrong{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        while (readersDone < 2) bindTo(object, game.handle());
    });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 30; ++i) {
                if (giveUp() != "0|600|140") ++wrong;
                if (question() != cp936("题A")) ++wrong;
            }
            ++readersDone;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
