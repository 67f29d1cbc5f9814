// Hotkeys where the settings put them, a key the keyboard lacks said as such, what a later
// start hands over, and 启动游戏 while a console runs.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/bmp.h"
#include "drawtool/window/instance_messages.h"
#include "drawtool/window/texts.h"
#include "platform/hotkeys.h"
#include "platform/memory/memory_hotkeys.h"
#include "platform/memory/memory_input.h"
#include "platform/memory/memory_desktop.h"
#include "platform/memory/memory_processes.h"
#include "platform/window_placement.h"
#include "platform/windows.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

// Builds the form from lines of settings text and follows a hotkey from there to its registration,
// its action, the help text and the messages for the log and status bar. The later tests hand the
// form messages as another start would, and press the game button while a console is running or
// still starting. Settings count at construction, so makeForm comes first and anything done to the
// widgets after it. Simulated presses and accepted messages act when the event loop runs, hence
// the processEvents calls before the results are read.
bool dot(int x, int y) { return x == 1 && y == 1; }

// Shortcuts to the log, the second status panel and a ready picture. They look up the widgets of
// the current form on each call, so they stay usable after makeForm has replaced it.
class MovedHotKeyTest : public WindowTest {
protected:
    QString log() const { return widget<QPlainTextEdit>("Memo1")->toPlainText(); }
    QString status() const { return widget<drawtool::TStatusBar>("StatusBar1")->panelText(1); }
    // Call it after makeForm, since the picture and the speed 0 go into the form that exists at
    // that moment. The picture gives one stroke, so each drawing adds 1 to the press count.
    void loadDot() {
        common::writeBmpFile("timu.bmp", grid(3, 3, common::kWhite, common::kBlack, dot));
        form->Button4Click();
        widget<QLineEdit>("Edit3")->setText(QStringLiteral("0"));
    }
};

TEST_F(MovedHotKeyTest, AMovedHotkeyIsRegisteredAtItsNewKeyAndActsThere) {
    makeForm("hotkey_draw = F8\nhotkey_mark = Shift+M\n");
    loadDot();
    platform::memory::placeCursor({300, 200});
    // A false return means that nobody holds the key: moving the hotkey must free its old place,
    // not just add the new one at 0x77, which is F8.
    EXPECT_FALSE(platform::memory::pressHotKey(0, platform::kVkF4)) << "F4 is free for the browser";
    ASSERT_TRUE(platform::memory::pressHotKey(0, 0x77));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->state.startPoint, (platform::Point{300, 200}));
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);
    // Placed afresh so that the second mark does not depend on where the drawing left the cursor.
    platform::memory::placeCursor({300, 200});
    ASSERT_TRUE(platform::memory::pressHotKey(platform::kModShift, 'M'));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->state.secondPoint, (platform::Point{300, 200}));
    EXPECT_TRUE(platform::memory::pressHotKey(platform::kModControl, platform::kVk1)) << "the others stay";
    EXPECT_FALSE(log().contains(QStringLiteral("热键"))) << log().toStdString();
}

TEST_F(MovedHotKeyTest, AValueThatCannotBeParsedIsReportedAndTheDefaultKept) {
    // A value that fails to parse costs neither the hotkey nor the start: the default stays
    // registered, and the same sentence appears in the log and the status bar.
    makeForm("hotkey_pause = Ctrl+Pause\n");
    EXPECT_TRUE(log().contains(QStringLiteral("热键设置 hotkey_pause = Ctrl+Pause 无法识别，仍用 F3")));
    EXPECT_EQ(status(), QStringLiteral("热键设置 hotkey_pause = Ctrl+Pause 无法识别，仍用 F3"));
    EXPECT_TRUE(platform::memory::pressHotKey(0, 0x72)) << "F3 registered";
}

TEST_F(MovedHotKeyTest, TheHelpBoxNamesTheKeysWhereTheSettingsPutThem) {
    makeForm("hotkey_line = Ctrl+Shift+L\n");
    // The text is made from the form's own key setup, so the moved key and the untouched F4 both
    // show, along with the name of the setting to change.
    const QString help = drawtool::texts::hotkeyHelp(form->hotKeySetup());
    EXPECT_TRUE(help.contains(QStringLiteral("5.画直线(Ctrl+Shift+L)"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("1.开始绘图(F4)")));
    EXPECT_TRUE(help.contains(QStringLiteral("hotkey_line")));
}

// A key the keyboard map lacks is no other program's doing: the log and the status bar say so,
// and the hotkey is taken once the map has the key again.
TEST_F(MovedHotKeyTest, AHotkeyWithoutAKeyIsSaidAsSuchNotAsTaken) {
    // The first form goes before the keyboard is altered, because it holds F2 and F3 itself. The
    // second one then meets both failures while registering: F3 has no key and F2 is taken by
    // another program.
    form.reset();
    platform::memory::takeKeyOffKeymap(0x72);
    platform::memory::takeHotKeyElsewhere(0, platform::kVkF2);
    makeForm();
    EXPECT_TRUE(log().contains(QStringLiteral("热键没有对应的按键：F3"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("热键被其他程序占用：F2"))) << log().toStdString();
    // F3 must appear in one list alone; naming it as taken would send the user looking for a
    // program that does not exist.
    EXPECT_FALSE(log().contains(QStringLiteral("占用：F3"))) << log().toStdString();
    EXPECT_EQ(status(), QStringLiteral("热键无对应按键：F3 热键被占用：F2"));

    platform::memory::putKeyOnKeymap(0x72);
    platform::memory::releaseHotKeyElsewhere(0, platform::kVkF2);
    // Both obstacles are gone by now, and this call retries without building a new form. The
    // status speaks of all hotkeys, and the F3 press confirms one of them.
    form->RegisterMissingHotKeys();
    EXPECT_EQ(status(), QStringLiteral("已接管全部热键"));
    EXPECT_TRUE(platform::memory::pressHotKey(0, 0x72));
}

TEST_F(MovedHotKeyTest, ASentKeyActsAsItsHotkeyByTheConfiguredOrTheDefaultName) {
    makeForm("hotkey_draw = F8\n");
    loadDot();
    platform::memory::placeCursor({300, 200});
    using platform::hotKeyLParam;
    // F4 is registered nowhere after the move to F8, yet it is still accepted as the default name
    // of the drawing key. The press count runs on through the test, so 1 and then 2 show one
    // drawing for each message.
    EXPECT_TRUE(form->TakeInstanceMessage({drawtool::kSentHotKey, hotKeyLParam(0, platform::kVkF4)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u) << "F4, the default name, draws";
    EXPECT_TRUE(form->TakeInstanceMessage({drawtool::kSentHotKey, hotKeyLParam(0, 0x77)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::memory::inputCounts().presses, 2u) << "F8, where the setting put it, draws";
    platform::memory::placeCursor({50, 60});
    EXPECT_TRUE(form->TakeInstanceMessage({drawtool::kSentHotKey, hotKeyLParam(platform::kModAlt, platform::kVk2)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->state.secondPoint, (platform::Point{50, 60}));

    // The return value tells whether the message was understood: a key that is no hotkey and an
    // unknown message number are both turned down, while the request to come forward is taken.
    EXPECT_FALSE(form->TakeInstanceMessage({drawtool::kSentHotKey, hotKeyLParam(0, 0x78)})) << "F9: no hotkey";
    EXPECT_FALSE(form->TakeInstanceMessage({77, 0})) << "no such message";
    EXPECT_TRUE(form->TakeInstanceMessage({drawtool::kComeForward, 0}));
}

TEST_F(MovedHotKeyTest, StartGameWhileAConsoleRunsHereBringsItForwardInsteadOfAnother) {
    using platform::memory::ProcessCall;
    platform::memory::clearRecordedProcessCalls();
    form->Button5Click();
    EXPECT_EQ(platform::memory::recordedProcessCalls(),
              (std::vector<ProcessCall>{{ProcessCall::Kind::Start, "Pictaro", 0}}));

    // The console joins this window's client area, as it does when it starts.
    const platform::WindowHandle console = platform::memory::desktop().createWindow(0, "TPictaroConsole", "", 0);
    ASSERT_TRUE(platform::setParentWindow(console, form->handle()));
    // Cleared after the first start, so that an empty list below proves that neither the button
    // nor the menu item launched another console. What they go by is the console window set as a
    // child of the form just above.
    platform::memory::clearRecordedProcessCalls();
    form->Button5Click();
    form->N18Click();
    EXPECT_TRUE(platform::memory::recordedProcessCalls().empty());
    EXPECT_EQ(status(), drawtool::texts::kConsoleRunsStatus);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Pressed again while the console it started has not joined yet: no second console.
TEST_F(MovedHotKeyTest, StartGameTwiceWhileTheConsoleStartsStartsOne) {
    using platform::memory::ProcessCall;
    platform::memory::provideProgram("Pictaro");
    platform::memory::clearRecordedProcessCalls();
    // Three requests, by button and by menu, with no console window joined in between. One start
    // is recorded, and the status is the one for a console still starting, not the one for a
    // console that runs.
    form->Button5Click();
    form->Button5Click();
    form->N18Click();
    EXPECT_EQ(platform::memory::recordedProcessCalls(),
              (std::vector<ProcessCall>{{ProcessCall::Kind::Start, "Pictaro", 0}}));
    EXPECT_EQ(status(), drawtool::texts::kConsoleStartingStatus);
}

}  // namespace
}  // namespace windowtest
