// WMHotKey decides on the second parameter alone; a drawing runs inside it and refuses nested
// drawings while F2 and Alt+2 still act.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/bmp.h"
#include "platform/hotkeys.h"
#include "platform/memory/memory_hotkeys.h"
#include "platform/memory/memory_input.h"
#include "platform/pending_events.h"
#include "drawtool/window/texts.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

using platform::hotKeyLParam;
using platform::memory::InputEvent;

// Feeds hotkey messages to the form and checks what they leave behind: the two marks and the
// cancel flag in form->state, the recorded mouse input, the log and the dialog boxes. Most tests
// call WMHotKey directly, so its whole effect is there when the call returns; one goes through a
// posted message and the event loop instead. A drawing test first writes timu.bmp and then calls
// Button4Click, which must come before F4. This predicate paints the single black pixel in the
// middle of a 3 by 3 picture, which makes exactly one stroke and so one press.
bool dot(int x, int y) { return x == 1 && y == 1; }

using HotKeyTest = HotKeyWindowTest;

TEST_F(HotKeyTest, DecidesOnTheSecondParameterAlone) {
    struct Case {
        const char* what;
        std::uint32_t lParam;
        platform::Point startPoint, secondPoint;
        int cancel;
    };
    // Modifiers matter for some keys and not for others. F4 marks the start with modifiers 0 and 3
    // alike, and F2 cancels with 0 and 4, but key 0x32 marks the second point with modifier 1 and
    // does nothing with 3. No row places the cursor, so each mark is expected at (300, 200).
    const Case cases[] = {
        {"F4", hotKeyLParam(0, 0x73), {300, 200}, {}, 0},
        {"Ctrl+Alt+F4", hotKeyLParam(3, 0x73), {300, 200}, {}, 0},
        {"Alt+2", hotKeyLParam(1, 0x32), {}, {300, 200}, 0},
        {"Ctrl+Alt+2 is no mark", hotKeyLParam(3, 0x32), {}, {}, 0},
        {"F2", hotKeyLParam(0, 0x71), {}, {}, 1},
        {"Shift+F2", hotKeyLParam(4, 0x71), {}, {}, 1},
        {"unknown key", hotKeyLParam(0, 0x41), {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three values persist between calls, so they are cleared for each row. Otherwise the
        // (300, 200) left by the F4 rows would fail the Alt+2 row, which expects an empty start
        // point, and the flag set by F2 would fail the last row.
        form->state.startPoint = {};
        form->state.secondPoint = {};
        form->state.cancelRequested = 0;
        form->WMHotKey(9999, c.lParam);  // the identifier plays no part
        EXPECT_EQ(form->state.startPoint, c.startPoint);
        EXPECT_EQ(form->state.secondPoint, c.secondPoint);
        EXPECT_EQ(form->state.cancelRequested, c.cancel);
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(HotKeyTest, CtrlOneDragsTheLineBetweenTheMarks) {
    form->state.startPoint = {10, 20};
    form->state.secondPoint = {30, 40};
    form->WMHotKey(0, hotKeyLParam(2, 0x31));
    // The order is the point here: the mouse must reach the start before the button goes down and
    // reach the end before it comes up. The whole list is compared, so an extra move or wait fails
    // as well.
    const std::vector<InputEvent> expected = {InputEvent::move(10, 20), InputEvent::press(10, 20),
                                              InputEvent::move(30, 40), InputEvent::release(30, 40)};
    EXPECT_EQ(platform::memory::recordedInput(), expected);
}

// No start point marked (x + y <= 0, as right after start): Ctrl+1 leaves the mouse alone, as
// a drawing there does, instead of pressing in the screen's corner.
TEST_F(HotKeyTest, CtrlOneWithNoStartPointMarkedDoesNothing) {
    // The sum decides, not the sign of one coordinate: (-5, 5) adds up to 0 and (-40, 12) to -28,
    // so both count as unmarked although y is positive.
    const platform::Point unmarked[] = {{0, 0}, {-5, 5}, {-40, 12}, {0, -1}};
    for (platform::Point start : unmarked) {
        SCOPED_TRACE(testing::Message() << start.x << "," << start.y);
        // Cleared on every pass, so that input from one start point is not blamed on the next.
        platform::memory::clearRecordedInput();
        form->state.startPoint = start;
        form->state.secondPoint = {30, 40};
        form->WMHotKey(0, hotKeyLParam(2, 0x31));
        EXPECT_TRUE(platform::memory::recordedInput().empty());
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(HotKeyTest, CtrlTwoDrawsACircleAroundTheStartPoint) {
    form->state.startPoint = {100, 100};
    // The second mark lies 10 pixels right of the first. The test pins neither the path nor the
    // stroke count, just that the button was pressed and that the last log line opens with the
    // closing words.
    form->state.secondPoint = {110, 100};
    form->WMHotKey(0, hotKeyLParam(2, 0x32));
    EXPECT_GT(platform::memory::inputCounts().presses, 0u);
    // Has to stop the test when the log is empty, because last() may not be called on an empty
    // list.
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("图画已经画完，共用")));
}

TEST_F(HotKeyTest, RegisteredF4ArrivesAsAPostedMessageAndDraws) {
    common::writeBmpFile("timu.bmp", grid(3, 3, common::kWhite, common::kBlack, dot));
    form->Button4Click();
    // The press merely queues the message. The start point is still empty on the next line, and
    // the drawing runs inside processEvents, so state and log may be read for results after that
    // call.
    ASSERT_TRUE(platform::memory::pressHotKey(0, 0x73));
    EXPECT_EQ(form->state.startPoint, platform::Point{}) << "delivered through the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(form->state.startPoint, (platform::Point{300, 200}));
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("开始画第1笔"), QStringLiteral("图画已经画完，共用1笔")}));
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);
}

// F4 before any picture is loaded: the status bar says why nothing is drawn, and the start
// point is kept for the picture that comes next.
TEST_F(HotKeyTest, F4WithNoPictureSaysSoInTheStatusBar) {
    form->state.picturePath.clear();
    form->WMHotKey(0, hotKeyLParam(0, 0x73));
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1).toStdString(),
              drawtool::texts::kNoPictureStatus.toStdString());
    EXPECT_EQ(form->state.startPoint, (platform::Point{300, 200}));
    EXPECT_EQ(platform::memory::inputCounts().presses, 0u);
    EXPECT_TRUE(dialogs.boxes.empty());

    // The same key with a picture loaded: the notice gives way to another text. The press count
    // covers the whole test, so 1 also confirms that the first F4 pressed nothing.
    common::writeBmpFile("timu.bmp", grid(3, 3, common::kWhite, common::kBlack, dot));
    form->Button4Click();
    form->WMHotKey(0, hotKeyLParam(0, 0x73));
    EXPECT_NE(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1).toStdString(),
              drawtool::texts::kNoPictureStatus.toStdString());
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);
}

TEST_F(HotKeyTest, F2WhileIdleEndsTheNextDrawingBeforeItsFirstStroke) {
    common::writeBmpFile("timu.bmp", grid(3, 3, common::kWhite, common::kBlack, dot));
    form->Button4Click();
    // With no drawing to stop, F2 leaves its request standing and the F4 after it uses it up: the
    // log gets the closing line with 0 strokes and no opening line, and the flag is back at 0, so
    // a further drawing would not be cut short.
    form->WMHotKey(0, hotKeyLParam(0, 0x71));
    form->WMHotKey(0, hotKeyLParam(0, 0x73));
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("图画已经画完，共用0笔")}));
    EXPECT_EQ(form->state.cancelRequested, 0);
    EXPECT_EQ(platform::memory::inputCounts().presses, 0u);
}

TEST_F(HotKeyTest, DuringADrawingF4CtrlOneCtrlTwoAreRefusedF2AndAltTwoAct) {
    // Two separate dots: two strokes unless F2 stops the drawing after the first.
    common::writeBmpFile("timu.bmp", grid(6, 3, common::kWhite, common::kBlack, [](int x, int y) {
        return y == 1 && (x == 1 || x == 4);
    }));
    form->Button4Click();
    bool pressed = false;
    // The hook is called while the drawing lets pending events through, which is how a key can
    // arrive in the middle of it. It waits until strokeCount leaves 0, since an F2 before that
    // would end the drawing with no stroke at all, and pressed makes it act once although it may
    // be called many times.
    platform::setPendingEventsHook([&] {
        if (pressed || form->state.strokeCount == 0) return;
        pressed = true;
        EXPECT_TRUE(form->drawingRuns());
        // The cursor moves away from (300, 200) so that the outcome tells the keys apart: an F4
        // that was not refused would move the start point to (500, 600), while Alt+2 must put the
        // second point there.
        platform::memory::placeCursor({500, 600});
        form->WMHotKey(0, hotKeyLParam(0, 0x73));  // refused: no nested drawing
        form->WMHotKey(0, hotKeyLParam(2, 0x31));  // refused
        form->WMHotKey(0, hotKeyLParam(2, 0x32));  // refused
        form->WMHotKey(0, hotKeyLParam(1, 0x32));  // marks
        form->WMHotKey(0, hotKeyLParam(0, 0x71));  // stops
    });
    form->WMHotKey(0, hotKeyLParam(0, 0x73));
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(form->drawingRuns());
    EXPECT_EQ(form->state.startPoint, (platform::Point{300, 200}));
    EXPECT_EQ(form->state.secondPoint, (platform::Point{500, 600}));
    // One stroke of the two and a single closing line: the refused keys added neither log lines
    // nor presses of their own.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("开始画第1笔"), QStringLiteral("图画已经画完，共用1笔")}));
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);
    EXPECT_EQ(form->state.cancelRequested, 0);
}

TEST_F(HotKeyTest, ASpeedThatIsNoIntegerShowsTheErrorBox) {
    common::writeBmpFile("timu.bmp", grid(3, 3, common::kWhite, common::kBlack, dot));
    form->Button4Click();
    widget<QLineEdit>("Edit3")->setText(QStringLiteral("abc"));
    form->WMHotKey(0, hotKeyLParam(0, 0x73));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].error);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("'abc' is not a valid integer value"));
    // The error must also end the running state. If it stayed set, the F4 below would be refused
    // as a nested drawing and the final press count would be 0 instead of 1.
    EXPECT_FALSE(form->drawingRuns());
    EXPECT_EQ(platform::memory::inputCounts().presses, 0u);
    // Usable afterwards.
    widget<QLineEdit>("Edit3")->setText(QStringLiteral("0"));
    form->WMHotKey(0, hotKeyLParam(0, 0x73));
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);
}

}  // namespace
}  // namespace windowtest

namespace windowtest {
namespace {

// A picture laid across the tool's own window is drawn only beside it: the pen lifts at the
// window's edge and never presses on its controls.
TEST_F(HotKeyTest, DrawingAcrossTheToolsOwnWindowLeavesTheWindowAlone) {
    form->show();
    const QRect frame = form->frameGeometry();
    // A black row 30 pixels wide, started 10 pixels left of the frame: columns 0 to 9 fall at
    // frame.x() - 10 to frame.x() - 1, and from column 10 on the row would run over the window.
    // Hence the one press, and the release at frame.x() - 1.
    common::writeBmpFile("timu.bmp", grid(30, 1, common::kWhite, common::kBlack, [](int, int) { return true; }));
    form->Button4Click();
    platform::memory::placeCursor({frame.x() - 10, frame.y() + 100});
    platform::memory::clearRecordedInput();
    form->WMHotKey(0, hotKeyLParam(0, 0x73));

    const auto& events = platform::memory::recordedInput();
    ASSERT_FALSE(events.empty());
    for (const InputEvent& e : events) {
        // Waits are passed over because they do not touch the mouse; moves, presses and releases
        // must all stay outside the frame, so the pen may not even hover across it.
        if (e.kind != InputEvent::Kind::Wait)
            EXPECT_FALSE(frame.contains(e.point.x, e.point.y)) << e.point.x << "," << e.point.y;
    }
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);
    EXPECT_EQ(events.back(), InputEvent::release(frame.x() - 1, frame.y() + 100));
}

}  // namespace
}  // namespace windowtest
