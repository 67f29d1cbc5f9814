// The commands: status texts, message boxes, the question channel, the timu.bmp hand-offs,
// the open dialog, programs and addresses, and errors shown in the error box.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <QLineEdit>
#include <QSlider>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

#include "common/bmp.h"
#include "common/work_folder.h"
#include "drawtool/window/notes_window.h"
#include "drawtool/window/open_filter.h"
#include "drawtool/window/picture_view.h"
#include "drawtool/window/texts.h"
#include "platform/event_source.h"
#include "platform/memory/memory_processes.h"
#include "platform/windows.h"
#include "platform/window_manager.h"
#include "tests/common/strange_files.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

using Kind = platform::memory::ProcessCall::Kind;
using platform::memory::ProcessCall;
using platform::memory::recordedProcessCalls;

// The cut is fixed at column 4, so the name holds for 8-wide pictures alone: a 6-wide grid gets
// four columns of the second colour and two of the first, and a 2- or 3-wide grid is wholly the
// second colour.
bool leftHalfDark(int x, int) { return x < 4; }

// The commands run one after another on a single form, through pointers to member functions.
// Neighbouring rows expect different texts, so a command that left the status alone would still
// show the text of the row before it and fail.
TEST_F(WindowTest, StatusTextsOfTheCommands) {
    struct Case {
        void (drawtool::TForm1::*command)();
        const char* status;
    };
    const Case cases[] = {
        {&drawtool::TForm1::N7Click, "开启：窗口置顶"}, {&drawtool::TForm1::N8Click, "关闭：窗口置顶"},
        {&drawtool::TForm1::F41Click, "按F4后开始绘图"}, {&drawtool::TForm1::F21Click, "按F2后取消绘图"},
        {&drawtool::TForm1::N10Click, "显示：热键菜单"}, {&drawtool::TForm1::N14Click, "显示：关于"},
        {&drawtool::TForm1::N11Click, "执行：屏幕截图"},
    };
    for (const Case& c : cases) {
        (form.get()->*c.command)();
        EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QString::fromUtf8(c.status));
    }
    // Panel 0 keeps its greeting through all seven commands; they write to panel 1.
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(0), QStringLiteral("欢迎使用你画我猜辅助！~"));
}

// The flag changes on the desktop's window itself: the same window, never a new one.
TEST_F(WindowTest, TopmostSwitchesOffAndOnOnTheSameWindow) {
    const platform::WindowHandle window = form->handle();
    // Both identities are taken before the first switch. In Qt, changing a window flag through
    // setWindowFlags hides the widget and may give it a new native window, which other programs
    // holding the old handle would lose; the comparisons at the end catch that.
    const WId nativeId = form->winId();
    EXPECT_TRUE(platform::windowTopmost(window)) << "topmost from creation";
    form->N8Click();
    EXPECT_FALSE(platform::windowTopmost(window));
    // The desktop's state and Qt's own record of the flag are checked separately, since changing
    // the one does not by itself change the other.
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    form->N7Click();
    EXPECT_TRUE(platform::windowTopmost(window));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->winId(), nativeId);
    EXPECT_EQ(form->handle(), window);
}

TEST_F(WindowTest, HelpAndAboutBoxes) {
    // Boxes are recorded in the order they open, so the order of these two clicks decides which
    // index is which.
    form->N10Click();
    form->N14Click();
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("快捷键介绍："));
    EXPECT_TRUE(dialogs.boxes[0].text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(dialogs.boxes[1].caption, QStringLiteral("关于："));
    EXPECT_TRUE(dialogs.boxes[1].text.startsWith(QStringLiteral("声明: ")));
    EXPECT_TRUE(dialogs.boxes[1].text.contains(QStringLiteral("15.04.04")));
}

// The 快捷键 box names every hotkey, and names menu items and buttons by the captions the
// window shows: a player looks for "[F6截图后处理]", not for a name no button carries.
TEST_F(WindowTest, TheHotkeyBoxNamesEveryKeyAndOnlyRealCaptions) {
    form->N10Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const QString text = dialogs.boxes[0].text;
    // The parentheses are part of the searched text, so a key counts only when written as a hotkey
    // label, and a longer key name or a caption such as F6截图后处理 does not satisfy the check.
    for (const char* key : {"(F4)", "(F2)", "(F3)", "(Alt+2)", "(Ctrl+1)", "(Ctrl+2)", "(F1)", "(F5)", "(F6)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;

    // The captions come from the live window and not from a list here, so renaming a button or
    // menu item without changing the help text makes this test fail.
    QStringList captions;
    for (const QAction* action : form->findChildren<QAction*>()) captions << action->text();
    for (const QPushButton* button : form->findChildren<QPushButton*>()) captions << button->text();
    int named = 0;
    // Group 1 is the text between an opening bracket and the next closing one: "[F6截图后处理]" yields
    // "F6截图后处理", which must equal a caption exactly.
    for (const QRegularExpressionMatch& match : QRegularExpression(QStringLiteral("\\[([^\\]]*)\\]")).globalMatch(text)) {
        ++named;
        EXPECT_TRUE(captions.contains(match.captured(1))) << match.captured(1).toStdString() << " is on no menu item or button";
    }
    // With no bracketed name in the text the loop would run zero times and prove nothing, so at
    // least one is required.
    EXPECT_GT(named, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("[F6截图后处理]")));
}

TEST_F(WindowTest, EmptyQuestionFieldIsRefusedByBoxes) {
    // Each command refuses an empty field with its own wording. No hosts are set here either, so
    // the box also shows that N12Click looks at the question before it looks at the search host.
    form->N12Click();
    form->Button2Click();
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("题目不能为空"));
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("提示："));
    EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("请先输入题目！~"));
    EXPECT_FALSE(std::filesystem::exists("timu.bmp"));
}

TEST_F(WindowTest, TypingTheQuestionSetsTheTitleAndButton3ReadsItBack) {
    // The input method commits the word; the key coming up fires Edit2KeyUp.
    widget<QLineEdit>("Edit2")->insert(QStringLiteral("狗"));
    // QLineEdit::insert changes the text without any key event, so the release is made by hand.
    // sendEvent delivers it before returning, and the title can be checked on the next line.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("狗"));
    QCoreApplication::sendEvent(widget<QLineEdit>("Edit2"), &release);
    EXPECT_EQ(platform::windowTitle(form->handle()), "本次题目是：狗");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("本次题目是：狗"));

    // Button3 copies the title whole, prefix included; it does not cut the question out of it.
    form->Button3Click();
    EXPECT_EQ(widget<QLineEdit>("Edit2")->text(), QStringLiteral("本次题目是：狗"));

    // Another program (the console) writes a recognised word: Button3 copies it as it is now.
    platform::setWindowTitle(form->handle(), "苹果");
    // The title was changed through the platform and not through the form, so this passes only if
    // the button reads the window's present title and not a remembered question.
    form->Button3Click();
    EXPECT_EQ(widget<QLineEdit>("Edit2")->text(), QStringLiteral("苹果"));

    // Clearing the field with the keyboard leaves the title.
    widget<QLineEdit>("Edit2")->selectAll();
    // keyClick sends a press and a release, so the key-up handler does run, with an empty field,
    // and must not replace the recognised word in the title.
    QTest::keyClick(widget<QLineEdit>("Edit2"), Qt::Key_Backspace);
    EXPECT_TRUE(widget<QLineEdit>("Edit2")->text().isEmpty());
    EXPECT_EQ(platform::windowTitle(form->handle()), "苹果");
}

TEST_F(WindowTest, Button4LoadsTimuPreparedAndSetsThePath) {
    // Grey 100 on the left (dark at 160), grey 200 on the right.
    common::writeBmpFile("timu.bmp", grid(8, 3, 0xC8C8C8, 0x646464, leftHalfDark));
    // At threshold 160 grey 100 becomes black and grey 200 white, so the preview differs from the
    // file in every pixel.
    form->Button4Click();
    EXPECT_EQ(form->state.picturePath, "timu.bmp");
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture(),
              grid(8, 3, common::kWhite, common::kBlack, leftHalfDark));
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->size(), QSize(249, 185)) << "the view keeps its size";
    EXPECT_TRUE(dialogs.boxes.empty());

    // The slider reloads the same file with the new threshold: everything dark at 255.
    widget<QSlider>("TrackBar1")->setValue(255);
    EXPECT_EQ(form->state.threshold, 255);
    // Both colours passed to grid are 0, so the expected picture is black throughout. Grey 200
    // turns dark only if the slider prepares the file again; the white already in the preview
    // would stay white at any threshold below 255.
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture(), common::Picture(grid(8, 3, 0, 0, leftHalfDark)));
}

TEST_F(WindowTest, AnInvalidTimuEndsTheCommandInTheErrorBox) {
    { std::ofstream("timu.bmp") << "not a bitmap"; }
    // A known picture is put in the preview first, so the check after the failed load can tell an
    // untouched preview from a cleared one.
    form->ShowCapturedRegion(grid(2, 2, common::kWhite, common::kBlack, leftHalfDark));
    form->Button4Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].error);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Bitmap image is not valid"));
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture(),
              grid(2, 2, common::kWhite, common::kBlack, leftHalfDark));
    // The window stays usable.
    form->F41Click();
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("按F4后开始绘图"));
}

TEST_F(WindowTest, ATimuThatIsAFolderIsReportedAsAFolder) {
    std::filesystem::create_directory("timu.bmp");
    // Something does exist under the name, but it has no bytes to parse; the message names the
    // folder instead of calling the bitmap invalid.
    form->Button4Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].error);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("“timu.bmp”是一个文件夹，不是图片文件"));
}

// A timu.bmp that is a FIFO or a device (put there by another program) is refused as an invalid
// picture at once: the window thread never waits for a writer nor reads without end.
TEST_F(WindowTest, ATimuThatIsAFifoOrADeviceIsRefusedAtOnce) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "/dev/zero");
        // Both rounds share one fixture, so the boxes of the FIFO round are dropped before the
        // device round counts its own.
        dialogs.boxes.clear();
        std::filesystem::remove("timu.bmp");
        // ASSERT_TRUE expands to a complete if/else inside a switch, so the else on the next line
        // still belongs to "if (fifo)" even without braces.
        if (fifo) ASSERT_TRUE(strange_files::makeFifo("timu.bmp"));
        else std::filesystem::create_symlink("/dev/zero", "timu.bmp");
        {
            // Opening a FIFO for reading normally blocks until some process opens it for writing.
            // The watch lives for this block, around the click, so a regression shows up as a
            // failed expectation.
            strange_files::FifoWatch watch("timu.bmp");
            form->Button4Click();
            EXPECT_FALSE(watch.waited()) << "the window thread waited for a writer";
        }
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_TRUE(dialogs.boxes[0].error);
        EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Bitmap image is not valid"));
    }
    // This removes the symbolic link itself, not the device it points to.
    std::filesystem::remove("timu.bmp");
}

TEST_F(WindowTest, Button1SavesTheShownPictureAsTimuAndPreparesIt) {
    const common::Picture capture = grid(6, 4, 0xF0F0F0, 0x303030, leftHalfDark);
    form->ShowCapturedRegion(capture);
    // A captured region resizes the view to its own size, unlike Button4Click, which leaves the
    // view at 249 by 185.
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->size(), QSize(6, 4));
    form->Button1Click();
    // The file holds the capture with its greys, and only the preview is reduced to black and
    // white. The threshold slider depends on this, as it prepares the file again from the greys.
    EXPECT_EQ(common::readBmpFile("timu.bmp"), capture);
    EXPECT_EQ(form->state.picturePath, "timu.bmp");
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture(),
              grid(6, 4, common::kWhite, common::kBlack, leftHalfDark));
}

// A write cut short (a file size limit) ends F6截图后处理 in the error box; the earlier picture
// stays whole, and nothing is left beside it.
TEST_F(WindowTest, Button1CutShortKeepsTheEarlierTimu) {
    // As a 24-bit bitmap this takes 4 rows of 20 bytes plus 54 bytes of headers, 134 in all, well
    // under the limit set below. The 40 by 40 capture needs 40 rows of 120 bytes plus 54, or 4854,
    // and is cut short.
    const common::Picture earlier = grid(6, 4, 0xF0F0F0, 0x303030, leftHalfDark);
    common::writeBmpFile("timu.bmp", earlier);
    form->ShowCapturedRegion(grid(40, 40, common::kWhite, common::kBlack, leftHalfDark));  // 4.8 KB
    {
        FileSizeLimit limit(1000);
        form->Button1Click();
    }
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].error);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Cannot write file \"timu.bmp\""));
    EXPECT_EQ(common::readBmpFile("timu.bmp"), earlier);
    // rfind with position 0 tests for a prefix. The trailing dot lets "timu.bmp" itself pass while
    // a leftover such as "timu.bmp.tmp" is caught.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().rfind("timu.bmp.", 0), std::string::npos) << entry.path();
}

// A work folder that could not be entered: F6截图后处理 writes no timu.bmp into the folder the
// tool was started in, and the error box says why.
TEST_F(WindowTest, Button1WritesNoTimuWhereTheWorkFolderCouldNotBeEntered) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::ofstream("a-file") << "x";
    std::string error;
    // The path leads through a regular file, so no folder can be made or entered there. The
    // failure is remembered outside the form, which is how the later click knows to refuse the
    // write.
    ASSERT_FALSE(common::enterWorkFolder(here / "a-file" / "work", error));
    form->ShowCapturedRegion(grid(6, 4, 0xF0F0F0, 0x303030, leftHalfDark));
    form->Button1Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].error);
    // Only the start of the message is compared, because the rest depends on the folder the test
    // runs in.
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Cannot write file \"timu.bmp\": the work folder ")))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_FALSE(std::filesystem::exists("timu.bmp"));
    // Entering a usable folder ends the remembered failure, which would otherwise outlive this
    // test.
    ASSERT_TRUE(common::enterWorkFolder(here, error)) << error;
}

TEST_F(WindowTest, Button2RendersTheWordIntoTimu) {
    // setText fires no key event, so the word reaches Button2Click through the field alone and not
    // through the window title.
    widget<QLineEdit>("Edit2")->setText(QStringLiteral("狗"));
    form->Button2Click();
    EXPECT_EQ(widget<QLineEdit>("Edit1")->text(), QStringLiteral("狗"));
    EXPECT_EQ(form->state.picturePath, "timu.bmp");
    const common::Picture word = common::readBmpFile("timu.bmp");
    ASSERT_EQ(word.width(), 421);
    ASSERT_EQ(word.height(), 85);
    // Black ink on white, at the left: one glyph of about 84 pixels.
    int darkLeft = 0, darkRight = 0;
    // Only pure black is counted, split at column 100. A single glyph of about 84 pixels starting
    // at the left ends before that, so any black further right means the word was misplaced or
    // repeated.
    for (int y = 0; y < word.height(); ++y)
        for (int x = 0; x < word.width(); ++x)
            if (word.pixel(x, y) == common::kBlack) (x < 100 ? darkLeft : darkRight)++;
    // This is a loose floor out of the 8500 pixels on the left, enough to show that a glyph was
    // drawn without tying the test to one font.
    EXPECT_GT(darkLeft, 200);
    EXPECT_EQ(darkRight, 0);
    // The preview is the prepared word: only black and white.
    const common::Picture& shown = widget<drawtool::PictureView>("image1")->picture();
    // The width is required first, since the loops below would pass without a single check on an
    // empty preview.
    ASSERT_EQ(shown.width(), 421);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_TRUE(shown.pixel(x, y) == common::kBlack || shown.pixel(x, y) == common::kWhite);
}

TEST_F(WindowTest, OpenDialogChoosesAndCancelKeepsTheLastChoice) {
    common::writeBmpFile("a.bmp", grid(3, 3, common::kWhite, common::kBlack, leftHalfDark));
    const QString chosen = QString::fromStdString((folder / "a.bmp").string());
    // The answers are used up in order: the first dialog returns the file, the second is
    // cancelled.
    dialogs.answers = {chosen, std::nullopt};
    form->N3Click();
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("打开：图片文件"));
    EXPECT_EQ(form->state.picturePath, chosen.toStdString());
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture(),
              grid(3, 3, common::kWhite, common::kBlack, leftHalfDark));
    // The preview is emptied so that the picture found after the cancelled dialog must have been
    // loaded again.
    widget<drawtool::PictureView>("image1")->setPicture({});
    form->N3Click();  // cancelled: the earlier file again
    EXPECT_EQ(form->state.picturePath, chosen.toStdString());
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture(),
              grid(3, 3, common::kWhite, common::kBlack, leftHalfDark));
    ASSERT_EQ(dialogs.filters.size(), 2u);
    EXPECT_EQ(dialogs.filters[0],
              QStringLiteral("jpg（*.jpg） (*.jpg);;位图文件（*.bmp） (*.bmp);;所有文件（*.*） (*.*)"));
    EXPECT_EQ(dialogs.selectedFilters[0], QStringLiteral("jpg（*.jpg） (*.jpg)"));
    // The second dialog is handed the earlier choice as its last file.
    EXPECT_EQ(dialogs.lastFiles[1], chosen);
}

TEST_F(WindowTest, NothingChosenYetPreparesAnEmptyPicture) {
    // The preview starts out filled, so finding it empty afterwards is the work of the cancelled
    // command.
    form->ShowCapturedRegion(grid(2, 2, common::kWhite, common::kBlack, leftHalfDark));
    form->N3Click();  // cancelled, nothing ever chosen
    EXPECT_EQ(form->state.picturePath, "");
    EXPECT_TRUE(widget<drawtool::PictureView>("image1")->picture().empty());
}

TEST_F(WindowTest, ProgramsAndAddressesWithHostsSet) {
    makeForm("game_host = game.example\nsearch_host = pics.example\n");
    platform::memory::clearRecordedProcessCalls();
    form->Button5Click();
    form->N18Click();
    form->N15Click();
    // The word holds a non-ASCII character, a space and an ampersand, which must arrive as
    // %E7%8B%97, %20 and %26. An unescaped ampersand would end the q parameter after "a".
    widget<QLineEdit>("Edit2")->setText(QStringLiteral("狗 a&b"));
    form->N12Click();
    form->N17Click();
    // Calls are compared in click order: Button5 and N18 start the same program, then come the
    // game page, the picture search and the notes.
    const std::vector<ProcessCall> expected = {
        {Kind::Start, "Pictaro", 0},
        {Kind::Start, "Pictaro", 0},
        {Kind::Open, "http://game.example/app/100619194.html", 0},
        {Kind::Open, "http://pics.example/i?ie=utf-8&src=hao_360so&q=%E7%8B%97%20a%26b", 0},
        {Kind::Open, "更新说明.txt", 0},
    };
    EXPECT_EQ(recordedProcessCalls(), expected);
    // N17Click came last, yet the search text still stands: opening the notes changes no status
    // before the handler has answered.
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("执行：网络搜图"));
    EXPECT_TRUE(dialogs.boxes.empty()) << "a missing program or handler reports nothing";
}

// "打开帮助说明" on a desktop whose handler cannot open the notes: once it has said so, they come
// up in a window of our own with the file's text; where it opens them, no window of ours.
TEST_F(WindowTest, HelpShowsTheNotesInOurOwnWindowWhenTheHandlerCannot) {
    const std::string notes = "更新说明 15.04.04\n  F4 从鼠标处开始绘图\n";
    std::ofstream(std::filesystem::u8path("更新说明.txt")) << notes;

    platform::memory::setDesktopHandlerOpens(true);
    form->N17Click();
    // The handler's answer arrives as a platform event, so the outcome of N17Click can be judged
    // only after this dispatch.
    platform::dispatchPlatformEvents();
    EXPECT_TRUE((drawtooltest::widgetIfPresent<QWidget>(*form, "NotesWindow") == nullptr)) << "the handler showed them";

    platform::memory::setDesktopHandlerOpens(false);
    form->N17Click();
    EXPECT_TRUE((drawtooltest::widgetIfPresent<QWidget>(*form, "NotesWindow") == nullptr))
        << "only once the handler has answered";
    platform::dispatchPlatformEvents();
    ASSERT_FALSE((drawtooltest::widgetIfPresent<QWidget>(*form, "NotesWindow") == nullptr));
    // The window is found by object name as a plain QWidget. The cast relies on that name
    // belonging to a NotesWindow, and the assertion above rules out null.
    auto* shown = static_cast<drawtool::NotesWindow*>(drawtooltest::widgetIfPresent<QWidget>(*form, "NotesWindow"));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("更新说明"));
    EXPECT_EQ(shown->text(), QString::fromStdString(notes));
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("显示：帮助说明"));

    form->N17Click();  // again: the same window comes forward
    platform::dispatchPlatformEvents();
    EXPECT_EQ(drawtooltest::widgetIfPresent<QWidget>(*form, "NotesWindow"), shown);

    std::filesystem::remove(std::filesystem::u8path("更新说明.txt"));
    shown->close();
    // Qt holds back deferred deletions until an event loop runs them, and the test has none.
    // Sending them here destroys the closed window, so the final lookup cannot find it; the
    // pointer shown must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->N17Click();
    platform::dispatchPlatformEvents();
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("找不到帮助说明：更新说明.txt"));
    EXPECT_TRUE((drawtooltest::widgetIfPresent<QWidget>(*form, "NotesWindow") == nullptr));
    EXPECT_TRUE(dialogs.boxes.empty());
    // The handler setting lives in the platform and not in the form, so it is put back by hand.
    platform::memory::setDesktopHandlerOpens(true);
}

// A scheme the player wrote is taken once; a host setting with more than a host in it opens
// nothing and the status says which setting it is.
TEST_F(WindowTest, HostsAreTakenAsWrittenOrRefused) {
    struct Case {
        const char* what;
        std::string settings;
        std::string game, search;  // the addresses opened; empty: none, the status says why
        QString gameStatus, searchStatus;
    };
    const QString searching = QStringLiteral("执行：网络搜图");
    // The first row keeps scheme and port as written and joins the trailing slash of the search
    // host without doubling it. The # of "C#" must become %23, or it would begin a fragment and be
    // lost from the query.
    const Case cases[] = {
        {"schemes and ports", "game_host = https://game.example:8443\nsearch_host = https://pics.example/\n",
         "https://game.example:8443/app/100619194.html", "https://pics.example/i?ie=utf-8&src=hao_360so&q=C%23",
         QString(), searching},
        {"blanks and quotes", "game_host = game.example \"x\"\nsearch_host = pics.example\"\n", "", "",
         QStringLiteral("设置无效：网页画猜地址（game_host）"), QStringLiteral("设置无效：搜图网址（search_host）")},
        {"a path for the game, other schemes", "game_host = game.example/app\nsearch_host = file:///tmp/x\n", "", "",
         QStringLiteral("设置无效：网页画猜地址（game_host）"), QStringLiteral("设置无效：搜图网址（search_host）")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeForm(c.settings);
        platform::memory::clearRecordedProcessCalls();
        // A game page that opens writes no status, so the panel is blanked first; an empty text
        // then means success and not a leftover.
        widget<drawtool::TStatusBar>("StatusBar1")->setPanelText(1, QString());
        form->N15Click();
        EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), c.gameStatus);
        widget<QLineEdit>("Edit2")->setText(QStringLiteral("C#"));
        form->N12Click();
        EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), c.searchStatus);
        std::vector<ProcessCall> expected;
        // The game address goes first, as its button is clicked first; a refused host adds no
        // entry.
        for (const std::string& address : {c.game, c.search})
            if (!address.empty()) expected.push_back({Kind::Open, address, 0});
        EXPECT_EQ(recordedProcessCalls(), expected);
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Notes that are a FIFO are notes that cannot be read: the status says so, nothing waits.
TEST_F(WindowTest, NotesThatAreAFifoAreReportedMissingAtOnce) {
    const std::filesystem::path notes = std::filesystem::u8path("更新说明.txt");
    ASSERT_TRUE(strange_files::makeFifo(notes));
    // The handler has to fail, because only then does the tool open the notes itself and meet the
    // FIFO.
    platform::memory::setDesktopHandlerOpens(false);
    {
        strange_files::FifoWatch watch(notes);
        form->N17Click();
        // The notes are read during this dispatch and not during the click, so it has to stay
        // inside the life of the watch.
        platform::dispatchPlatformEvents();
        EXPECT_FALSE(watch.waited()) << "the window thread waited for a writer";
    }
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("找不到帮助说明：更新说明.txt"));
    EXPECT_TRUE((drawtooltest::widgetIfPresent<QWidget>(*form, "NotesWindow") == nullptr));
    platform::memory::setDesktopHandlerOpens(true);
    std::filesystem::remove(notes);
}

TEST_F(WindowTest, UnsetHostsOpenNothing) {
    platform::memory::clearRecordedProcessCalls();
    form->N15Click();
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("未设置：网页画猜地址"));
    // The search needs a word here, or the empty-question box would come up before the host is
    // looked at.
    widget<QLineEdit>("Edit2")->setText(QStringLiteral("狗"));
    form->N12Click();
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("未设置：搜图网址"));
    EXPECT_TRUE(recordedProcessCalls().empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(OpenFilter, PairsBecomeQtEntries) {
    // The text alternates label and patterns, parted by bars; semicolons between patterns become
    // the spaces Qt expects. So "图片|*.bmp;*.jpg" gives "图片 (*.bmp *.jpg)".
    EXPECT_EQ(drawtool::qtFilterEntries(QStringLiteral("图片|*.bmp;*.jpg|全部|*.*")),
              (QStringList{QStringLiteral("图片 (*.bmp *.jpg)"), QStringLiteral("全部 (*.*)")}));
    // An empty text gives no entries at all, not one blank entry.
    EXPECT_TRUE(drawtool::qtFilterEntries(QString()).isEmpty());
}

}  // namespace
}  // namespace windowtest
