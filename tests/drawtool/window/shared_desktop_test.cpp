// The main window on a shared desktop (memory desktop): hotkeys that another copy holds are
// reported and taken over when it lets them go, a screen that shrinks keeps the window whole on
// it, and an error thrown from any slot ends in the error box, not the program.
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <stdexcept>

#include "common/picture.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/texts.h"
#include "platform/hotkeys.h"
#include "platform/memory/memory_hotkeys.h"
#include "platform/memory/memory_screen.h"
#include "platform/qt/application.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

using platform::kModAlt;
using platform::kModControl;

QStringList logLines(const drawtool::TForm1& form) {
    return drawtooltest::findWidget<QPlainTextEdit>(form, "Memo1")
        ->toPlainText()
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(WindowTest, HotkeysHeldByAnotherCopyAreNamedAndTakenOverWhenItQuits) {
    platform::memory::takeHotKeyElsewhere(0, platform::kVkF4);
    platform::memory::takeHotKeyElsewhere(kModAlt, platform::kVk2);
    makeForm();
    ASSERT_EQ(logLines(*form).size(), 1);
    EXPECT_EQ(logLines(*form).front(), QStringLiteral("热键被其他程序占用：Alt+2 F4，对方退出后自动接管"));
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("热键被占用：Alt+2 F4"));
    EXPECT_TRUE(widget<QTimer>("HotKeyRetry")->isActive());
    EXPECT_FALSE(platform::memory::pressHotKey(0, platform::kVkF4));

    // Still held: a retry changes nothing and says nothing more.
    form->RegisterMissingHotKeys();
    EXPECT_EQ(logLines(*form).size(), 1);

    platform::memory::releaseHotKeyElsewhere(0, platform::kVkF4);
    platform::memory::releaseHotKeyElsewhere(kModAlt, platform::kVk2);
    form->RegisterMissingHotKeys();
    EXPECT_EQ(logLines(*form).back(), QStringLiteral("已接管全部热键"));
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("已接管全部热键"));
    EXPECT_FALSE(widget<QTimer>("HotKeyRetry")->isActive());
    EXPECT_EQ(platform::memory::registeredHotKeys().size(), 7u);
    EXPECT_TRUE(platform::memory::pressHotKey(kModAlt, platform::kVk2));
}

TEST_F(WindowTest, WithEveryHotkeyFreeNothingIsReported) {
    EXPECT_TRUE(logLines(*form).isEmpty());
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("  F4 开始画图 F2 停止画图"));
    EXPECT_FALSE(widget<QTimer>("HotKeyRetry")->isActive());
    EXPECT_EQ(platform::memory::registeredHotKeys().size(), 7u);
}

TEST_F(WindowTest, AScreenThatShrinksKeepsTheWindowWholeOnIt) {
    form->show();
    form->move(1235, 0);  // as on a 1920-pixel screen
    QCoreApplication::processEvents();
    ASSERT_EQ(form->frameGeometry().x(), 1235);
    platform::memory::setScreenPicture(common::Picture(1280, 720));
    QCoreApplication::processEvents();
    EXPECT_LE(form->frameGeometry().right(), 1279);
    EXPECT_GE(form->frameGeometry().x(), 0);
    EXPECT_EQ(form->frameGeometry().y(), 0);
}

// Any slot of the program, not only the commands: the error box shows the error's text.
TEST_F(WindowTest, AnErrorThrownFromATimerSlotEndsInTheErrorBox) {
    ASSERT_NE(qobject_cast<platform::qt::Application*>(QCoreApplication::instance()), nullptr);
    QTimer::singleShot(0, form.get(), [] { throw std::runtime_error("the screen went away"); });
    for (int i = 0; i < 5 && dialogs.boxes.empty(); ++i) QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes.front().error);
    EXPECT_EQ(dialogs.boxes.front().text, QStringLiteral("the screen went away"));
    // The window goes on working.
    form->N14Click();
    EXPECT_EQ(dialogs.boxes.size(), 2u);
}

}  // namespace
}  // namespace windowtest
