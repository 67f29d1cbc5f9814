// The main window on XWayland (the memory desktop playing it): what works there said once at
// start, and F4 refused where no X window lies under the pointer, while an ordinary X11 desktop
// draws wherever the pointer is.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/bmp.h"
#include "drawtool/window/session_texts.h"
#include "platform/hotkeys.h"
#include "platform/memory/memory_desktop.h"
#include "platform/memory/memory_input.h"
#include "platform/memory/memory_screen.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

constexpr platform::DesktopSession kX11{};
constexpr platform::DesktopSession kRootlessXWayland{.wayland = true, .xwayland = true, .screenReadable = false};

bool dot(int x, int y) { return x == 1 && y == 1; }

class DesktopSessionTest : public WindowTest {
protected:
    // A fresh window on a desktop of that kind, with a picture to draw and the pointer at (300, 200).
    void startOn(platform::DesktopSession session) {
        platform::memory::setDesktopSession(session);
        makeForm();
        widget<QLineEdit>("Edit3")->setText(QStringLiteral("0"));
        common::writeBmpFile("timu.bmp", grid(3, 3, common::kWhite, common::kBlack, dot));
        form->Button4Click();
        platform::memory::placeCursor({300, 200});
        platform::memory::clearRecordedInput();
    }
    // A game window (an X window) under the pointer.
    void showGameUnderPointer() {
        platform::memory::MemoryDesktop& desktop = platform::memory::desktop();
        const platform::WindowHandle game = desktop.createWindow(0, "Chrome_WidgetWin_1", "game");
        platform::memory::MemoryWindow* window = desktop.find(game);
        window->x = 200;
        window->y = 100;
        window->width = 400;
        window->height = 300;
    }
    QString log() const { return widget<QPlainTextEdit>("Memo1")->toPlainText(); }
    void pressF4() { form->WMHotKey(0, platform::hotKeyLParam(0, 0x73)); }
};

TEST_F(DesktopSessionTest, OnXWaylandTheLogSaysOnceWhatWorksThereAndHowToRunTheBrowser) {
    startOn(kRootlessXWayland);
    EXPECT_EQ(log().count(QStringLiteral("Wayland 会话")), 1) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("--ozone-platform=x11"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("桌面截图服务"))) << "the screen cannot be read there";

    startOn(kX11);
    EXPECT_FALSE(log().contains(QStringLiteral("Wayland"))) << log().toStdString();
}

TEST_F(DesktopSessionTest, F4IsRefusedOnlyOnXWaylandWithNoXWindowUnderThePointer) {
    struct Case {
        const char* name;
        platform::DesktopSession session;
        bool game;
        bool draws;
    };
    for (const Case& c : {Case{"XWayland, a native window under the pointer", kRootlessXWayland, false, false},
                          Case{"XWayland, an X window under the pointer", kRootlessXWayland, true, true},
                          Case{"X11, the bare desktop under the pointer", kX11, false, true}}) {
        SCOPED_TRACE(c.name);
        startOn(c.session);
        if (c.game) showGameUnderPointer();
        pressF4();
        EXPECT_EQ(form->state.startPoint, (platform::Point{300, 200})) << "kept either way";
        EXPECT_EQ(platform::memory::inputCounts().presses, c.draws ? 1u : 0u);
        EXPECT_EQ(log().contains(QStringLiteral("图画已经画完")), c.draws) << log().toStdString();
        EXPECT_EQ(log().contains(drawtool::texts::unreachableStartNotice()), !c.draws) << log().toStdString();
        if (!c.draws)
            EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1).toStdString(),
                      drawtool::texts::kUnreachableStartStatus.toStdString());
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

}  // namespace
}  // namespace windowtest
