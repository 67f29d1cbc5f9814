// The drawing tool's event pump on the real path (Qt and the X11 backend on Xvfb): the scan
// looks for events cheaply, yet an F2 pressed during a stroke still ends the drawing at the very
// next scan position, as a pass at every position would.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <thread>

#include "common/picture.h"
#include "drawtool/tracing/tracer.h"
#include "platform/qt/platform_event_pump.h"
#include "platform/hotkeys.h"
#include "platform/input.h"
#include "tests/support/x11_backend_environment.h"

// After GoogleTest and Qt: Xlib's macros would clash with their names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace pumpx11 {
namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));

// Presses and releases F2 from a connection of its own, as the player's keyboard does.
void pressF2FromAnotherClient() {
    Display* keyboard = XOpenDisplay(nullptr);
    ASSERT_NE(keyboard, nullptr);
    const KeyCode f2 = XKeysymToKeycode(keyboard, XK_F2);
    XTestFakeKeyEvent(keyboard, f2, True, CurrentTime);
    XTestFakeKeyEvent(keyboard, f2, False, CurrentTime);
    XSync(keyboard, False);
    XCloseDisplay(keyboard);
}

TEST(EventPumpOnX11, F2DuringAStrokeEndsTheDrawingAtTheNextScanPosition) {
    int argc = 1;
    char name[] = "event_pump_x11_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    platform::qt::PlatformEventPump pump;

    drawtool::DrawToolState state;
    // As the tool does: the hotkey arrives on the layer's connection and acts through Qt's queue.
    QObject receiver;
    platform::setHotKeyHandler([&](platform::WindowHandle, int, std::uint32_t) {
        QMetaObject::invokeMethod(&receiver, [&] { state.cancelRequested = 1; }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(platform::registerHotKey(0, 4, 0, platform::kVkF2));

    // A one-pixel stroke at the top of the first column, a light position, then a second stroke.
    common::Picture picture(1, 3);
    picture.setPixel(0, 0, common::kBlack);
    picture.setPixel(0, 2, common::kBlack);
    state.speedText = "400";  // the first stroke waits this long before its pixel
    std::thread keyboard([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pressF2FromAnotherClient();
    });
    drawtool::DrawPicture(state, picture, 100, 100);
    keyboard.join();

    EXPECT_EQ(state.strokeCount, 1) << "the second stroke started after F2";
    EXPECT_EQ(state.cancelRequested, 0) << "cleared when the drawing ended";
    platform::unregisterHotKey(0, 4);
    platform::setHotKeyHandler({});
}

}  // namespace
}  // namespace pumpx11
