// Question reading in the console window on the memory desktop, with the component's class
// played by an in-process fake: the start-up configuration and the release at the end, a
// missing component, the game-id messages, the drag onto the game, manual and automatic
// readings, reset, and readings that come back late or after the console began to close.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/bmp.h"
#include "common/text936.h"
#include "console/plugin/component_names.h"
#include "console/question_reading/plugin_calls.h"
#include "console/question_reading/game_rules.h"
#include "console/window/console_timer.h"
#include "console/window/pointer_images.h"
#include "memory/memory_desktop.h"
#include "platform/windows.h"
#include "tests/console/console_fixture.h"
#include "tests/console/fake_screen_component.h"

namespace consoletest {
namespace {

using namespace std::chrono_literals;
namespace member = plugin::member;
using console::question_reading::Edition;
using console::question_reading::GameArea;

const QString kGameFound = QStringLiteral("恭喜：游戏ID获取成功！~");
// Tests compare these messages whole, so the \r\n between the two lines is part of what must
// match.
const QString kManualNeedsId = QStringLiteral("使用[识题功能]须先获取游戏ID\r\n拖动+字到游戏窗口即可获取ID");
const QString kAutomaticNeedsId = QStringLiteral("使用[自动识题]须先获取游戏ID\r\n拖动+字到游戏窗口即可获取ID");

// The component's readings and LastRecognisedText are code page 936 bytes, while widget texts are
// compared as UTF-8. A Chinese character or full-width sign takes two bytes here, so the lead-in
// "题目：" is six bytes long.
std::string cp936(const char* utf8) { return common::utf8ToCp936(utf8); }

// Writes the corners as describe() prints them in a call, for example "589, 135, 775, 159" for the
// QQ question area.
std::string areaArgs(GameArea a) {
    return std::to_string(a.x1) + ", " + std::to_string(a.y1) + ", " + std::to_string(a.x2) + ", " + std::to_string(a.y2);
}

// Base of the question-reading tests. It puts the fake and the picture in place but makes no
// console: each test calls makeConsole() itself, after arranging whatever start-up has to find.
class ConsoleRecognition : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // The fake has to exist before a console is made, because start-up already creates and
        // configures the component's two objects.
        screen = std::make_unique<FakeScreenClass>();
        // The give-up picture the console checks at start-up, as the build draws it.
        std::filesystem::create_directories(programFolder / "KEdata");
        // The content of the picture does not matter to most tests: the fake's search answer is
        // set by the test, and the file only has to be readable when the console checks it.
        common::Picture button(30, 16);
        common::writeBmpFile((programFolder / "KEdata" / "giveup.bmp").string(), button);
    }
    void TearDown() override {
        // The console goes first because its end still calls the component to release both
        // objects. Left to the destructors the order would be the wrong way round: screen belongs
        // to this derived class and would go before the inherited window.
        window.reset();
        screen.reset();
        ConsoleTest::TearDown();
    }

    std::string answer() const { return findWidget<QLineEdit>(*window, "答案编辑框")->text().toStdString(); }
    std::string message() const { return findWidget<QLabel>(*window, "标签1")->text().toStdString(); }
    void setGameId(const char* text) { findWidget<QLineEdit>(*window, "ID编辑框")->setText(QString::fromUtf8(text)); }
    // An edition other than Web selects the QQ button.
    void chooseEdition(Edition edition) {
        (edition == Edition::Web ? findWidget<QRadioButton>(*window, "网版单选框") : findWidget<QRadioButton>(*window, "QQ版单选框"))->setChecked(true);
    }
    // Waits for at least this many calls, so a test that needs an exact count must check it
    // afterwards. A call counts once it has been entered: a reading held at its gate is already
    // seen here. Pumping keeps the window's timers and the results handed to it moving meanwhile.
    bool waitForCalls(int member, std::size_t count) {
        return pumpUntil([&] { return screen->callsOf(member).size() >= count; });
    }
    // Starts, with the manual tick, a reading of "题目：甲乙" that stays inside the component until
    // its gate opens.
    std::shared_ptr<ReadingGate> startHeldReading() {
        // The gate is shared between the test and the reading's thread, so it lives until the
        // later of the two lets go of it.
        auto gate = std::make_shared<ReadingGate>();
        screen->queueReading(cp936("题目：甲乙"), gate);
        // Calling the tick directly starts the reading at once, without the button and its 100 ms
        // timer. The console must have been made and a game id set before this.
        window->recognition().ManualRecognitionTick();
        return gate;
    }

    std::unique_ptr<FakeScreenClass> screen;
};

// Calls read as object:member(arguments). Both objects get their first call before either is given
// the data folder, and on each object the folder comes before the dictionary, which is named
// without a path.
TEST_F(ConsoleRecognition, StartUpConfiguresBothObjectsInOrderAndTheEndReleasesThem) {
    makeConsole();
    const std::string data = (programFolder / "KEdata").string();
    EXPECT_EQ(describe(screen->calls()),
              (std::vector<std::string>{"1:59(0)", "2:59(0)", "1:10(\"" + data + "\")", "1:115(0, \"kestDMtext.txt\")",
                                        "2:10(\"" + data + "\")", "2:115(0, \"kestDMtext.txt\")"}));
    EXPECT_EQ(screen->objectsAlive(), 2);
    EXPECT_EQ(message(), "等待搜图....");

    // The number of calls so far marks where the calls of the closing console begin.
    const std::size_t before = screen->calls().size();
    window.reset();
    // One held copy of the list supplies both iterators below; iterators from two separate calls
    // to calls() might not belong to the same vector.
    const std::vector<ScreenCall> calls = screen->calls();
    EXPECT_EQ(describe({calls.begin() + before, calls.end()}), (std::vector<std::string>{"1:1()", "2:1()"}));
    EXPECT_EQ(screen->objectsAlive(), 0);
}

// One way for the component to be absent, with a fragment of the message that must name it.
struct MissingCase {
    const char* name;
    bool libraryFile;  // a file that is no component lies where the component belongs
    const char* told;
};

class MissingComponent : public ConsoleRecognition, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingComponent, TheConsoleRunsAndRecognitionSaysSo) {
    // The class now refuses to be created, so the outcome rests on KEplugin.so in the program
    // folder: no such file, or a text file that cannot be loaded as a library. The two must be
    // told apart in the message.
    screen = std::make_unique<FakeScreenClass>(/*refuse=*/true);
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the console starts.
    if (GetParam().libraryFile) std::ofstream(programFolder / "KEplugin.so") << "not a shared library";
    makeConsole();
    EXPECT_EQ(message(), "等待搜图....");
    // With a usable id set, the component is the only thing lacking; otherwise the message asking
    // for an id could come instead.
    setGameId("4194305");

    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_NE(message().find(GetParam().told), std::string::npos) << message();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "手动识题时钟")->timerInterval(), 0);

    // Emptied so that the message found below must come from the check box and not be left over
    // from the button.
    findWidget<QLabel>(*window, "标签1")->clear();
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_NE(message().find(GetParam().told), std::string::npos) << message();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->timerInterval(), 0);

    // These entry points can be reached without the buttons' checks, so they too must do nothing
    // harmful when there is no component: no call recorded, no answer written.
    window->recognition().CheckGiveUpButton();
    window->recognition().ResetRecognition();
    pumpFor(150ms);
    EXPECT_EQ(answer(), "");
    EXPECT_TRUE(screen->calls().empty());
}

// The last argument turns each case's name into the test's suffix; gtest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Cases, MissingComponent,
                         ::testing::Values(MissingCase{"NoLibrary", false, "不在程序目录中"},
                                           MissingCase{"BrokenLibrary", true, "无法载入"}),
                         [](const auto& info) { return std::string(info.param.name); });

class WithoutGameId : public ConsoleRecognition, public ::testing::WithParamInterface<const char*> {};

TEST_P(WithoutGameId, NeitherKindOfRecognitionStarts) {
    makeConsole();
    setGameId(GetParam());
    // Hidden beforehand to show that a refusal brings the message line back into view. The "game
    // found" message of the drag leaves the visibility alone.
    findWidget<QLabel>(*window, "标签1")->hide();

    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kManualNeedsId);
    EXPECT_FALSE(findWidget<QLabel>(*window, "标签1")->isHidden());
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "手动识题时钟")->timerInterval(), 0);

    // The click ticks the box first; the refusal has to untick it again, or the window would show
    // automatic recognition as running.
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kAutomaticNeedsId);
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->timerInterval(), 0);

    // Twice the manual timer's interval of 100 ms, so a manual timer started by mistake would have
    // ticked and left a call.
    pumpFor(200ms);
    EXPECT_TRUE(screen->callsOf(member::kBindWindow).empty());
    EXPECT_TRUE(screen->callsOf(member::kReadText).empty());
}

// "识题ID" is what the box holds at start and "0" what reset leaves in it. Both count as no id, like
// letters and an empty box.
INSTANTIATE_TEST_SUITE_P(Texts, WithoutGameId, ::testing::Values("识题ID", "0", "abc", ""));

class ManualRecognition : public ConsoleRecognition, public ::testing::WithParamInterface<Edition> {};

// Follows one press of the button from the timer to the worker, and from there back to the answer
// box, the drawing tool's title and the remembered text. It runs for both editions, which differ
// here only in the area that is read.
TEST_P(ManualRecognition, BindsOnAWorkerThenReadsTheEditionsQuestionAreaOnce) {
    // The title starts with an older question so that its complete replacement by the bare word
    // can be seen.
    const platform::WindowHandle tool = makeDrawingTool("本次题目是：旧");
    makeConsole();
    ASSERT_EQ(window->state.DrawingToolWindow, tool);
    setGameId("4194305");
    chooseEdition(GetParam());
    // A standing reading answers every call, so a second reading made by mistake would succeed and
    // be caught by the count of calls below.
    screen->setStandingReading(cp936("题目：苹果"));

    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "手动识题时钟")->timerInterval(), 100);
    // The reading is ten bytes in code page 936. Dropping the six bytes of "题目：" leaves four, the
    // two characters of "苹果".
    ASSERT_TRUE(pumpUntil([&] { return answer() == "苹果"; }));
    EXPECT_EQ(platform::windowTitle(tool), "苹果");
    EXPECT_EQ(window->state.LastRecognisedText, cp936("苹果"));
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "手动识题时钟")->timerInterval(), 0);

    // Time for two more ticks of 100 ms. A timer that had not stopped after its first tick would
    // show up as a second bind or reading.
    pumpFor(250ms);
    const auto binds = screen->callsOf(member::kBindWindow);
    const auto reads = screen->callsOf(member::kReadText);
    ASSERT_EQ(binds.size(), 1u);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(describe(binds[0]), "1:169(4194305, \"gdi\", \"windows\", \"windows\", 0)");
    EXPECT_EQ(describe(reads[0]),
              "1:11(" + areaArgs(console::question_reading::QuestionArea(GetParam())) + ", \"b@fef89a-000000\", 1.000000)");
    // Binding and reading may take long, so neither may run on the window's thread, where they
    // would hold up the whole console.
    EXPECT_NE(binds[0].thread, std::this_thread::get_id());
    EXPECT_NE(reads[0].thread, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(Editions, ManualRecognition, ::testing::Values(Edition::Web, Edition::QQ),
                         [](const auto& info) { return info.param == Edition::Web ? "Web" : "QQ"; });

class ShortReading : public ConsoleRecognition, public ::testing::WithParamInterface<const char*> {};

// The lead-in alone is six bytes, so a reading has to be longer than that to carry a word. The
// cases give 0, 6, 4 and 6 bytes; the last shows that the length decides, not the characters.
TEST_P(ShortReading, OfSixBytesOrLessChangesNothing) {
    const platform::WindowHandle tool = makeDrawingTool();
    makeConsole();
    setGameId("4194305");
    // A full reading comes first, so that there is a word, a title and a remembered text for the
    // short one to leave untouched.
    screen->queueReading(cp936("题目：苹果"));
    screen->queueReading(cp936(GetParam()));

    window->recognition().ManualRecognitionTick();
    ASSERT_TRUE(pumpUntil([&] { return answer() == "苹果"; }));
    window->recognition().ManualRecognitionTick();
    ASSERT_TRUE(waitForCalls(member::kReadText, 2));
    // The second reading was only seen to begin. This gives its result time to reach the window,
    // where a wrong change would become visible.
    pumpFor(150ms);
    EXPECT_EQ(answer(), "苹果");
    EXPECT_EQ(platform::windowTitle(tool), "苹果");
    EXPECT_EQ(window->state.LastRecognisedText, cp936("苹果"));
}

INSTANTIATE_TEST_SUITE_P(Readings, ShortReading, ::testing::Values("", "题目：", "题目", "abcdef"));

// The drawing tool is optional: without its window there is no title to set, and the word must
// still be shown.
TEST_F(ConsoleRecognition, WithoutTheDrawingToolTheWordStillReachesTheAnswerBox) {
    makeConsole();
    ASSERT_EQ(window->state.DrawingToolWindow, console::kNoWindow);
    setGameId("4194305");
    screen->setStandingReading(cp936("题目：小川"));
    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_TRUE(pumpUntil([&] { return answer() == "小川"; }));
}

// Walks through one session of automatic recognition: switched on, no button, button shown,
// edition changed, button gone, switched off. Each stage builds on the state the one before it
// left.
TEST_F(ConsoleRecognition, AutomaticRecognitionReadsWhileTheGiveUpButtonShowsAndStopsWhenSwitchedOff) {
    const platform::WindowHandle tool = makeDrawingTool();
    makeConsole();
    setGameId("4194305");
    screen->setStandingReading(cp936("题目：月亮"));

    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    ASSERT_TRUE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->timerInterval(), 1000);
    // Switching on binds by itself, before a look for the button has been asked for.
    ASSERT_TRUE(waitForCalls(member::kBindWindow, 1));

    // The timer's own tick looks for the button, on the window thread; no button, no reading.
    ASSERT_TRUE(waitForCalls(member::kFindPicture, 1));
    // No edition was chosen, so this is the area searched by default, x 595 to 647 and y 135 to
    // 161. The QQ edition searches another one, checked further down.
    const ScreenCall look = screen->callsOf(member::kFindPicture)[0];
    EXPECT_EQ(describe(look), "1:151(595, 135, 647, 161, \"giveup.bmp\", \"000000\", 1.000000, 2)");
    // Unlike binding and reading, the search runs on the window's own thread.
    EXPECT_EQ(look.thread, std::this_thread::get_id());
    pumpFor(100ms);
    EXPECT_TRUE(screen->callsOf(member::kReadText).empty());
    // From here the test drives the ticks itself, so that no reading of a tick is under way
    // while the test changes what the game shows.
    findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->stop();

    // The button shows: a reading on each test.
    screen->setGiveUpAnswer("0|600|140");
    // The answer gives an index and a point. 0|600|140 is a hit, and the point lies inside the
    // searched area; -1|-1|-1 further down means that nothing was found.
    window->recognition().CheckGiveUpButton();
    ASSERT_TRUE(pumpUntil([&] { return answer() == "月亮"; }));
    EXPECT_EQ(platform::windowTitle(tool), "月亮");

    // Another edition counts from the next test on, without binding again.
    chooseEdition(Edition::QQ);
    screen->setStandingReading(cp936("题目：星星"));
    // The fake still answers with the point 600, 140, which lies outside the QQ area starting at x
    // 792. The reading goes ahead all the same, so what counts is that the button was found and
    // not where.
    window->recognition().CheckGiveUpButton();
    ASSERT_TRUE(pumpUntil([&] { return answer() == "星星"; }));
    EXPECT_EQ(describe(screen->callsOf(member::kFindPicture).back()),
              "1:151(792, 140, 824, 158, \"giveup.bmp\", \"000000\", 1.000000, 2)");
    EXPECT_EQ(describe(screen->callsOf(member::kReadText).back()),
              "1:11(589, 135, 775, 159, \"b@fef89a-000000\", 1.000000)");
    // Still the bind made when the box was ticked; the edition only changes which areas are
    // searched and read.
    EXPECT_EQ(screen->callsOf(member::kBindWindow).size(), 1u);

    // The button goes: the last word stays.
    screen->setGiveUpAnswer("-1|-1|-1");
    // A new word is made ready so that a reading taken without the button would change the answer
    // as well as the count.
    screen->setStandingReading(cp936("题目：太阳"));
    const std::size_t readings = screen->callsOf(member::kReadText).size();
    window->recognition().CheckGiveUpButton();
    pumpFor(150ms);
    EXPECT_EQ(screen->callsOf(member::kReadText).size(), readings);
    EXPECT_EQ(answer(), "星星");

    // Switched off: the tests stop, the last text is forgotten, both objects unbind on a worker.
    findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->setTimerInterval(1000);
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->timerInterval(), 0);
    EXPECT_EQ(window->state.LastRecognisedText, "");
    // Unbinding happens on a worker, so it has to be waited for. The two calls are one for each
    // object, object 1 first.
    ASSERT_TRUE(waitForCalls(member::kUnbindWindow, 2));
    const auto unbinds = screen->callsOf(member::kUnbindWindow);
    EXPECT_EQ(unbinds[0].object, 1);
    EXPECT_EQ(unbinds[1].object, 2);
    EXPECT_NE(unbinds[0].thread, std::this_thread::get_id());
    // Switching off forgets the remembered text but leaves the word in the box; reset, in the next
    // test, clears both.
    EXPECT_EQ(answer(), "星星");
}

TEST_F(ConsoleRecognition, ResetStopsForgetsUnbindsOnTheWindowThreadAndZeroesTheId) {
    makeDrawingTool();
    makeConsole();
    setGameId("4194305");
    screen->setStandingReading(cp936("题目：月亮"));
    screen->setGiveUpAnswer("0|600|140");
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    // Tests for the button at once and spares the wait for the timer's first tick after 1000 ms.
    window->recognition().CheckGiveUpButton();
    ASSERT_TRUE(pumpUntil([&] { return answer() == "月亮"; }));

    findWidget<QPushButton>(*window, "复位按钮")->click();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->timerInterval(), 0);
    EXPECT_EQ(window->state.LastRecognisedText, "");
    EXPECT_EQ(answer(), "");
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_EQ(findWidget<QLineEdit>(*window, "ID编辑框")->text().toStdString(), "0");
    // No waiting here: reset unbinds on the window's thread, so both calls are on record when
    // click() returns. Exactly two also means that unticking the box had not set off a second pair
    // by then.
    const auto unbinds = screen->callsOf(member::kUnbindWindow);
    ASSERT_EQ(unbinds.size(), 2u);
    EXPECT_EQ(unbinds[0].object, 1);
    EXPECT_EQ(unbinds[1].object, 2);
    EXPECT_EQ(unbinds[0].thread, std::this_thread::get_id());

    // Reset leaves no ID: recognition asks for one again.
    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kManualNeedsId);
}

// Readings may overlap, and their results are applied in the order they finish, not the order they
// began. The older reading "甲乙" is held back until "丙丁" is shown and must then replace it.
TEST_F(ConsoleRecognition, TheLastReadingToFinishIsWhatThePlayerSees) {
    const platform::WindowHandle tool = makeDrawingTool();
    makeConsole();
    setGameId("4194305");
    auto slow = std::make_shared<ReadingGate>();
    screen->queueReading(cp936("题目：甲乙"), slow);
    screen->queueReading(cp936("题目：丙丁"));

    window->recognition().ManualRecognitionTick();
    // The first reading must have taken the gated text from the queue before the second starts;
    // otherwise either thread could get either text.
    ASSERT_TRUE(waitForCalls(member::kReadText, 1));
    window->recognition().ManualRecognitionTick();
    ASSERT_TRUE(pumpUntil([&] { return answer() == "丙丁"; }));
    EXPECT_EQ(platform::windowTitle(tool), "丙丁");

    slow->open();
    ASSERT_TRUE(pumpUntil([&] { return answer() == "甲乙"; }));
    EXPECT_EQ(platform::windowTitle(tool), "甲乙");
    EXPECT_EQ(window->state.LastRecognisedText, cp936("甲乙"));
}

// The window object outlives its close() in this test, so the answer box can still be looked at
// after the late result has come in.
TEST_F(ConsoleRecognition, AReadingThatFinishesAfterTheConsoleBeganToCloseChangesNothing) {
    const platform::WindowHandle tool = makeDrawingTool("本次题目是：旧");
    makeConsole();
    setGameId("4194305");
    auto slow = startHeldReading();
    ASSERT_TRUE(waitForCalls(member::kReadText, 1));

    // close() keeps this thread busy, so another one has to open the gate. The 200 ms let closing
    // begin before the reading can end. The lambda holds its own copy of the gate's pointer.
    std::thread opener([slow] {
        std::this_thread::sleep_for(200ms);
        slow->open();
    });
    window->close();
    // A std::thread destroyed while joinable ends the program, so no check that can leave the test
    // early may stand between its start and this join.
    opener.join();
    // Lets a result that was handed to the window despite the closing arrive, so that it would be
    // noticed.
    pumpFor(150ms);
    EXPECT_EQ(answer(), "");
    EXPECT_EQ(platform::windowTitle(tool), "本次题目是：旧");
    window.reset();
    EXPECT_EQ(screen->objectsAlive(), 0);
}

// A reading that runs longer than the end waits for keeps the component's objects: they are
// released when it ends, never while it is inside.
TEST_F(ConsoleRecognition, TheObjectsAreReleasedOnlyOnceAReadingStillRunningAtTheEndHasEnded) {
    makeConsole();
    setGameId("4194305");
    auto slow = startHeldReading();
    ASSERT_TRUE(waitForCalls(member::kReadText, 1));

    // The gate stays shut on purpose, so the wait runs out and the console goes while the reading
    // is still inside the component.
    window.reset();  // waits its while for the reading, then ends
    EXPECT_TRUE(screen->callsOf(member::kRelease).empty());
    EXPECT_EQ(screen->objectsAlive(), 2);

    slow->open();
    // Nothing of the console is left to do the releasing, so the test waits for the reading's
    // thread to bring the number of objects from 2 down to 0.
    ASSERT_TRUE(pumpUntil([&] { return screen->objectsAlive() == 0; }));
    const auto releases = screen->callsOf(member::kRelease);
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0].object, 1);
    EXPECT_EQ(releases[1].object, 2);
    EXPECT_NE(releases[0].thread, std::this_thread::get_id()) << "released by the reading's own thread as it ended";
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(screen->overlaps().empty()) << screen->overlaps().front();
}

TEST_F(ConsoleRecognition, ADictionaryThatDidNotLoadIsSaidWhenRecognitionIsAskedFor) {
    // Set before the console is made, because the dictionary is loaded during start-up and its
    // result is kept until recognition is asked for.
    screen->setDictionaryAnswer(0);
    makeConsole();
    EXPECT_EQ(message(), "等待搜图....") << "said when asked for, not at start";
    setGameId("4194305");

    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_NE(message().find("识题字库 KEdata/kestDMtext.txt 无法载入"), std::string::npos) << message();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "手动识题时钟")->timerInterval(), 0);

    findWidget<QLabel>(*window, "标签1")->clear();
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_NE(message().find("识题字库"), std::string::npos) << message();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->timerInterval(), 0);
    pumpFor(150ms);
    EXPECT_TRUE(screen->callsOf(member::kBindWindow).empty());
}

// One way of spoiling the give-up picture that the fixture has already written.
struct BrokenPictureCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> breakIt;
};

class BrokenGiveUpPicture : public ConsoleRecognition, public ::testing::WithParamInterface<BrokenPictureCase> {};

// The picture serves only to find the button, which manual reading does without. So the fault
// blocks automatic recognition but is merely mentioned when the manual button is pressed.
TEST_P(BrokenGiveUpPicture, StopsAutomaticRecognitionAndIsSaidWhileManualReadingGoesOn) {
    // The picture is checked at start-up, so it has to be spoiled before makeConsole().
    GetParam().breakIt(programFolder / "KEdata" / "giveup.bmp");
    makeConsole();
    setGameId("4194305");
    screen->setStandingReading(cp936("题目：月亮"));

    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_NE(message().find("放弃按钮图片 KEdata/giveup.bmp 无法读取"), std::string::npos) << message();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->timerInterval(), 0);

    // Clearing the line shows that the manual button gives the message anew, although its reading
    // then goes ahead and delivers the word.
    findWidget<QLabel>(*window, "标签1")->clear();
    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_NE(message().find("放弃按钮图片"), std::string::npos) << message();
    EXPECT_TRUE(pumpUntil([&] { return answer() == "月亮"; }));
    EXPECT_TRUE(screen->callsOf(member::kFindPicture).empty());
}

// The cases fail at different depths: no file, a file that begins as a picture but ends too soon,
// a file with other content, and a path that exists but is no file. Cut to 100 bytes, the picture
// cannot hold its 30 x 16 = 480 pixels at a byte or more each.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BrokenGiveUpPicture,
    ::testing::Values(
        BrokenPictureCase{"Missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
        BrokenPictureCase{"CutShort",
                          [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 100); }},
        BrokenPictureCase{"NotAPicture", [](const std::filesystem::path& p) { std::ofstream(p) << "giveup"; }},
        BrokenPictureCase{"AFolder",
                          [](const std::filesystem::path& p) {
                              // create_directory fails where a regular file of that name stands,
                              // so the picture has to go first.
                              std::filesystem::remove(p);
                              std::filesystem::create_directory(p);
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

// The real component with the build's KEdata beside the console, its dictionary then broken as a
// player's copy may be.
struct BrokenDictionaryCase {
    const char* name;
    // Receives the path of the copy in the program folder, never that of the build's own
    // dictionary.
    std::function<void(const std::filesystem::path&)> breakIt;
};

class BrokenDictionary : public ConsoleRecognition, public ::testing::WithParamInterface<BrokenDictionaryCase> {};

TEST_P(BrokenDictionary, IsSaidWhenRecognitionIsAskedFor) {
    namespace fs = std::filesystem;
    // The build has to define this macro as the folder that holds the component and its KEdata.
    const fs::path bin = ZORVEX_BIN_DIR;
    fs::copy_file(bin / "KEplugin.so", programFolder / "KEplugin.so");
    // The fixture has already written a picture of this name, and copy_file throws on an existing
    // target without this option. The dictionary's copy needs none, since nothing of that name is
    // there yet.
    fs::copy_file(bin / "KEdata" / "giveup.bmp", programFolder / "KEdata" / "giveup.bmp",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(bin / "KEdata" / "kestDMtext.txt", programFolder / "KEdata" / "kestDMtext.txt");
    // Spoiled before the console starts, because start-up is when the dictionary is loaded.
    GetParam().breakIt(programFolder / "KEdata" / "kestDMtext.txt");
    makeConsole();
    setGameId("4194305");

    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_NE(message().find("识题字库 KEdata/kestDMtext.txt 无法载入"), std::string::npos) << message();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "手动识题时钟")->timerInterval(), 0);
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_NE(message().find("识题字库"), std::string::npos) << message();
}

// The sizes are 204,800 and 104,857,600 bytes. When resize_file enlarges a file it fills the new
// part with zero bytes, so the padded copy keeps its original beginning and is refused although
// nothing is missing from it.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenDictionary,
    ::testing::Values(
        BrokenDictionaryCase{"CutTo200KB",
                             [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 200 * 1024); }},
        BrokenDictionaryCase{"PaddedTo100MB",
                             [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 100u << 20); }},
        BrokenDictionaryCase{"Missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The drag onto the game, on the memory desktop: the pointer's place is the desktop's cursor.
class GameWindowCapture : public ConsoleRecognition {
protected:
    // Puts a parentless window of the given class on the memory desktop. createWindow takes no
    // place or size, so these are set afterwards on the entry found by its handle. The local name
    // window hides the fixture's console here.
    platform::WindowHandle topLevel(const char* className, int x, int y, int width, int height) {
        auto& desktop = platform::memory::desktop();
        const platform::WindowHandle w = desktop.createWindow(0, className, {}, 777);
        auto* window = desktop.find(w);
        window->x = x;
        window->y = y;
        window->width = width;
        window->height = height;
        return w;
    }
    // Plays one mouse event of the drag. The cursor is moved first because the console asks the
    // desktop, not the event, where the pointer is; the local point can therefore stay at 16, 16
    // throughout.
    void mouse(QEvent::Type type, platform::Point at) {
        platform::memory::desktop().mouse.cursor = at;
        const QPointF local(16, 16);
        // Follows Qt's convention: a move names no button but lists the left one as held, and a
        // release names the left button but no longer lists it as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, QPointF(at.x, at.y), button, held, Qt::NoModifier);
        // sendEvent delivers at once, so the effects can be checked on return. Moves outside the
        // label go to it as well, as they do in a real drag while the button is held.
        QApplication::sendEvent(findWidget<QLabel>(*window, "图片框1"), &event);
    }
    std::string id() const { return findWidget<QLineEdit>(*window, "ID编辑框")->text().toStdString(); }
};

TEST_F(GameWindowCapture, TheGameWindowPassedOverGivesTheIdAndOtherWindowsChangeNothing) {
    makeConsole();
    // The game covers x 1000 to 1899 and y 100 to 339, so 1200, 200 is inside it. The press at
    // 1000, 500 is below it and meets neither window.
    const platform::WindowHandle game = topLevel("Some_FLASHPLAYER_Host", 1000, 100, 900, 240);
    // The game draws in a child without a class of its own: its host's class counts.
    auto& desktop = platform::memory::desktop();
    const platform::WindowHandle inner = desktop.createWindow(game, "", {}, 777);
    desktop.find(inner)->width = 900;
    desktop.find(inner)->height = 240;
    topLevel("Notepad", 100, 600, 300, 200);
    findWidget<QLabel>(*window, "标签1")->hide();

    // While the drag lasts the picture leaves its label and the plus sign becomes the pointer; the
    // release further down puts both back.
    mouse(QEvent::MouseButtonPress, {1000, 500});
    EXPECT_EQ(window->state.CaptureActive, 1);
    EXPECT_TRUE(findWidget<QLabel>(*window, "图片框1")->pixmap().isNull());
    EXPECT_EQ(findWidget<QLabel>(*window, "图片框1")->cursor().hotSpot(), console::kPlusSignHotSpot);

    mouse(QEvent::MouseMove, {150, 650});  // another program's window
    EXPECT_EQ(id(), "识题ID");
    mouse(QEvent::MouseMove, {1200, 200});  // the game
    // The id is that of the child under the pointer, not of its host, although the host's class is
    // what made it count as the game.
    EXPECT_EQ(id(), std::to_string(inner));
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kGameFound);
    EXPECT_TRUE(findWidget<QLabel>(*window, "标签1")->isHidden()) << "the message line's visibility stays as it was";
    // Passing over another program or the bare desktop after the game must not take the id back.
    mouse(QEvent::MouseMove, {150, 650});
    mouse(QEvent::MouseMove, {5, 1070});  // the bare desktop
    EXPECT_EQ(id(), std::to_string(inner));

    mouse(QEvent::MouseButtonRelease, {150, 650});
    EXPECT_EQ(window->state.CaptureActive, 0);
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kGameFound) << "dropped elsewhere after the game was met: no complaint";
    EXPECT_TRUE(findWidget<QLabel>(*window, "标签1")->isHidden());
    EXPECT_FALSE(findWidget<QLabel>(*window, "图片框1")->pixmap().isNull());
    EXPECT_EQ(findWidget<QLabel>(*window, "图片框1")->cursor().hotSpot(), console::kHandHotSpot);

    // After the release moves pass by.
    const platform::WindowHandle second = topLevel("flashplayer", 0, 0, 50, 50);
    mouse(QEvent::MouseMove, {10, 10});
    EXPECT_EQ(id(), std::to_string(inner));
    EXPECT_NE(id(), std::to_string(second));
}

// The message expected for a drop on a window that is not the game; the class name takes the place
// of %1.
QString notGameWindow(const char* className) {
    return QStringLiteral("此窗口不是游戏窗口（类名：%1）\r\n浏览器游戏请在设置game_class中写其类名").arg(QString::fromUtf8(className));
}

struct DropCase {
    const char* name;
    const char* setting;    // the settings' game_class line, if any
    const char* className;  // of the window the plus sign is dragged onto and dropped on
    // Whether the window is taken as the game, so that its handle becomes the id.
    bool binds;
};

class DropOnAWindow : public GameWindowCapture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropOnAWindow, BindsTheGameClassAndNamesTheClassOfAnyOtherWindow) {
    // The case's setting goes on a line of its own after the default settings; an empty one adds
    // only a line break.
    makeConsole(defaultSettings() + "\n" + GetParam().setting);
    const platform::WindowHandle target = topLevel(GetParam().className, 1000, 100, 900, 240);
    findWidget<QLabel>(*window, "标签1")->hide();

    mouse(QEvent::MouseButtonPress, {1000, 500});
    mouse(QEvent::MouseMove, {1200, 200});
    mouse(QEvent::MouseButtonRelease, {1200, 200});

    if (GetParam().binds) {
        EXPECT_EQ(id(), std::to_string(target));
        EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kGameFound);
        EXPECT_EQ(findWidget<QLineEdit>(*window, "ID编辑框")->cursorPosition(), 0) << "the id shows from its first digit";
    } else {
        // The box still holds its starting text, so a refused window leaves no trace in the id.
        EXPECT_EQ(id(), "识题ID");
        EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), notGameWindow(GetParam().className));
        EXPECT_FALSE(findWidget<QLabel>(*window, "标签1")->isHidden()) << "said even while the board hides the message line";
    }
}

// A window counts when the wanted name occurs anywhere in its class, in any letter case:
// "CHROMIUM" matches "chromium-browser". An empty setting keeps the default, while a filled one
// replaces it, so with "chromium" set a "FlashPlayer" window is turned down.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropOnAWindow,
    ::testing::Values(DropCase{"FlashPlayerByDefault", "", "Some_FLASHPLAYER_Host", true},
                      DropCase{"BrowserByDefault", "", "Chromium", false},
                      DropCase{"EmptySettingKeepsTheDefault", "game_class =", "flashplayer", true},
                      DropCase{"BrowserNamedInTheSetting", "game_class = chromium", "Chromium", true},
                      DropCase{"SettingInAnyLetterCase", "game_class = CHROMIUM", "chromium-browser", true},
                      DropCase{"SettingReplacesFlashPlayer", "game_class = chromium", "FlashPlayer", false},
                      DropCase{"OtherProgram", "", "Notepad", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameWindowCapture, ANewDragOntoAnotherWindowSaysSoAndADropOnNoWindowSaysNothing) {
    makeConsole();
    const platform::WindowHandle game = topLevel("FlashPlayer", 1000, 100, 900, 240);
    topLevel("Notepad", 100, 600, 300, 200);
    // A first drag that finds the game, so that the second one starts with an id already bound and
    // a game already met.
    mouse(QEvent::MouseButtonPress, {1000, 500});
    mouse(QEvent::MouseMove, {1200, 200});
    mouse(QEvent::MouseButtonRelease, {1200, 200});
    ASSERT_EQ(id(), std::to_string(game));

    // The next drag starts afresh: it met no game, so its drop is told; the id bound before stays.
    mouse(QEvent::MouseButtonPress, {1000, 500});
    mouse(QEvent::MouseMove, {150, 650});
    mouse(QEvent::MouseButtonRelease, {150, 650});
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), notGameWindow("Notepad"));
    EXPECT_EQ(id(), std::to_string(game));

    // A known text is put back so that the drop on the bare desktop can be seen to leave the line
    // as it was.
    findWidget<QLabel>(*window, "标签1")->setText(QStringLiteral("等待搜图...."));
    mouse(QEvent::MouseButtonPress, {1000, 500});
    mouse(QEvent::MouseButtonRelease, {5, 1070});  // the bare desktop
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), QStringLiteral("等待搜图...."));
}

}  // namespace
}  // namespace consoletest
