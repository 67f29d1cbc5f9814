// 标记调色板… on a real X server (Xvfb): the screen freezes as for F6, the player drags a rectangle
// over a window showing a palette, and its swatches are kept relative to that window's inside,
// with their colours as the screen shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/settings.h"
#include "drawtool/colour/palette.h"
#include "drawtool/window/dialogs.h"
#include "drawtool/window/form1.h"
#include "platform/qt/platform_event_pump.h"
#include "tests/drawtool/find_widget.h"
#include "tests/support/qt_application_environment.h"
#include "tests/support/x11_backend_environment.h"

// After GoogleTest and Qt: Xlib's macros would clash with their names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace palettex11 {
namespace {

const auto* xvfb = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(1280, 800));
const auto* qt = ::testing::AddGlobalTestEnvironment(new testsupport::QtApplicationEnvironment("palette_marking_x11_test"));

constexpr int kLeft = 200, kTop = 300, kCell = 16, kGap = 5, kColumns = 11, kRows = 2;

// The colour of cell i as 0xRRGGBB for the X server.
unsigned long cellRgb(int i) { return (static_cast<unsigned long>(i * 23) << 16) | (static_cast<unsigned long>(255 - i * 11) << 8) | 0x40; }

// A window of the player's game: a palette of two rows of eleven swatches on grey, drawn as the
// window's background so that the server shows it without a client's help.
class PaletteWindow {
public:
    PaletteWindow() : display_(XOpenDisplay(nullptr)) {
        const int screen = DefaultScreen(display_);
        const int width = kColumns * (kCell + kGap) + kGap, height = kRows * (kCell + kGap) + kGap;
        Pixmap picture = XCreatePixmap(display_, RootWindow(display_, screen), width, height,
                                       static_cast<unsigned>(DefaultDepth(display_, screen)));
        GC gc = XCreateGC(display_, picture, 0, nullptr);
        XSetForeground(display_, gc, 0xC8C8C8);
        XFillRectangle(display_, picture, gc, 0, 0, width, height);
        for (int i = 0; i < kRows * kColumns; ++i) {
            XSetForeground(display_, gc, cellRgb(i));
            XFillRectangle(display_, picture, gc, kGap + (i % kColumns) * (kCell + kGap),
                           kGap + (i / kColumns) * (kCell + kGap), kCell, kCell);
        }
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = picture;
        attributes.override_redirect = True;
        window_ = XCreateWindow(display_, RootWindow(display_, screen), kLeft, kTop, width, height, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixmap | CWOverrideRedirect, &attributes);
        XMapRaised(display_, window_);
        XFreeGC(display_, gc);
        XFreePixmap(display_, picture);
        XSync(display_, False);
    }
    ~PaletteWindow() {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

private:
    Display* display_;
    Window window_ = 0;
};

// The player's mouse, from a connection of its own.
void drag(int fromX, int fromY, int toX, int toY) {
    Display* mouse = XOpenDisplay(nullptr);
    ASSERT_NE(mouse, nullptr);
    XTestFakeMotionEvent(mouse, -1, fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(mouse, 1, True, CurrentTime);
    XSync(mouse, False);
    for (int step = 1; step <= 4; ++step) {
        XTestFakeMotionEvent(mouse, -1, fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4, 50);
        XSync(mouse, False);
    }
    XTestFakeButtonEvent(mouse, 1, False, 50);
    XSync(mouse, False);
    XCloseDisplay(mouse);
}

void runEventsFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct NoBoxes : drawtool::Dialogs {
    void showMessage(QWidget*, const QString& text, const QString&) override { shown.push_back(text); }
    void showError(QWidget*, const QString& text) override { shown.push_back(text); }
    std::optional<QString> chooseOpenFile(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::vector<QString> shown;
};

TEST(PaletteMarkingOnX11, TheDraggedPaletteIsKeptRelativeToTheWindowUnderIt) {
    platform::qt::PlatformEventPump pump;
    NoBoxes dialogs;
    drawtool::setDialogs(&dialogs);
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("palette_marking_" + std::to_string(::getpid()) + ".ini");
    std::filesystem::remove(settings);
    PaletteWindow game;
    {
        drawtool::TForm1 form(common::Settings::fromText(""));
        form.setSettingsPath(settings.string());
        form.show();
        runEventsFor(300);
        form.PaletteItemClick();
        runEventsFor(1200);  // the screen freezes half a second after the command
        drag(kLeft - 3, kTop - 3, kLeft + kColumns * (kCell + kGap) + kGap + 3, kTop + kRows * (kCell + kGap) + kGap + 3);
        runEventsFor(1200);
        EXPECT_TRUE(dialogs.shown.empty()) << (dialogs.shown.empty() ? "" : dialogs.shown.front().toStdString());
        EXPECT_EQ(drawtooltest::findWidget<drawtool::TStatusBar>(form, "StatusBar1")->panelText(1),
                  QStringLiteral("已标记调色板：22个色块"));
    }
    drawtool::setDialogs(nullptr);

    std::ifstream in(settings);
    std::stringstream text;
    text << in.rdbuf();
    const auto kept = drawtool::readColourSettings(common::Settings::fromText(text.str())).swatches;
    ASSERT_EQ(kept.size(), 22u) << text.str();
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        const auto& s = kept[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.centre.x, kGap + (i % kColumns) * (kCell + kGap) + (kCell - 1) / 2);
        EXPECT_EQ(s.centre.y, kGap + (i / kColumns) * (kCell + kGap) + (kCell - 1) / 2);
        const unsigned long rgb = cellRgb(i);
        EXPECT_EQ(drawtool::colourText(s.colour), drawtool::colourText(static_cast<common::Colour>(
                                                      ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16))));
    }
    std::filesystem::remove(settings);
}

}  // namespace
}  // namespace palettex11
