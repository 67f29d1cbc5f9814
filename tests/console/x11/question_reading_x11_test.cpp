// Question reading on Xvfb with the real component, its default dictionary and give-up
// picture, zorvex running and the test game: the console (in this process, so that its controls
// can be read) embeds itself into zorvex; xdotool drags its plus sign onto the game and presses
// its buttons. Built a second time to run under openbox, where the game is an ordinary framed
// window. A last test runs the real Pictaro from its folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <signal.h>

#include <filesystem>
#include <thread>

#include "console/window/pointer_images.h"
#include "platform/windows.h"
#include "tests/console/x11/console_in_tool.h"
#include "tests/support/game_client.h"

// After GoogleTest and Qt: Xlib's macros would clash with their names.
#include <X11/Xutil.h>

#include "x11/x11_connection.h"

namespace consolex11 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kGameLeft = 20, kGameTop = 420;
// Another program's window, passed over on the way to the game.
constexpr int kOtherLeft = 20, kOtherTop = 100;

#ifdef UNDER_WINDOW_MANAGER
constexpr bool kUnderWindowManager = true;
#else
constexpr bool kUnderWindowManager = false;
#endif

WindowHandle makePlainWindow(const char* className, int x, int y) {
    Display* d = platform::x11::display();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x336699;
    Window w = XCreateWindow(d, platform::x11::root(), x, y, 300, 200, 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &attributes);
    std::string instance = "other", klass = className;
    XClassHint hint{instance.data(), klass.data()};
    XSetClassHint(d, w, &hint);
    XMapRaised(d, w);
    XSync(d, False);
    return static_cast<WindowHandle>(w);
}

std::map<std::string, std::string> gameOptions(const fs::path& programs, std::map<std::string, std::string> extra = {}) {
    std::map<std::string, std::string> options{{"x", std::to_string(kGameLeft)},
                                               {"y", std::to_string(kGameTop)},
                                               {"giveup", (programs / "KEdata" / "giveup.bmp").string()}};
    if (kUnderWindowManager) options["managed"] = "";
    for (auto& [key, value] : extra) options[key] = value;
    return options;
}

class RecognitionOnX11 : public ConsoleInTool {
protected:
    static void SetUpTestSuite() {
        startDesktop(kUnderWindowManager);
        other_ = makePlainWindow("Notepad", kOtherLeft, kOtherTop);
    }
    static void TearDownTestSuite() { stopDesktop(); }

    void startConsole(const std::string& settingsText = {}) {
        ConsoleInTool::startConsole(common::Settings::fromText(settingsText));
    }

    void dragOnto(const testsupport::GameWindow& game) {
        drag({{game.left() + 450, game.top() + 60}});
        ASSERT_EQ(id(), std::to_string(game.drawn()));
    }

    static inline WindowHandle other_ = 0;
};

TEST_F(RecognitionOnX11, DraggingThePlusSignOntoTheGameGivesItsIdAndOtherWindowsChangeNothing) {
    testsupport::GameWindow game(gameOptions(programs_->path(), {{"word", "苹果"}}));
    startConsole();
    const platform::Point overOther{kOtherLeft + 150, kOtherTop + 100};
    const platform::Point overGame{game.left() + 300, game.top() + 150};
    const platform::Point bareDesktop{1000, 1050};

    const std::string gameId = std::to_string(game.drawn());
    std::vector<std::string> idsSeen;
    drag({overOther, overGame, overOther, bareDesktop}, [&](std::size_t step) {
        if (step == 1) pumpUntil([&] { return id() == gameId; }, 3s);
        idsSeen.push_back(id());
        if (step == 0) {
            EXPECT_EQ(console_->state.CaptureActive, 1);
            EXPECT_TRUE(findWidget<QLabel>(*console_, "图片框1")->pixmap().isNull()) << "the plus sign travels as the pointer";
        }
    });
    EXPECT_EQ(idsSeen, (std::vector<std::string>{"识题ID", gameId, gameId, gameId}));
    EXPECT_EQ(findWidget<QLabel>(*console_, "标签1")->text(), QStringLiteral("恭喜：游戏ID获取成功！~"));
    // An X window id is wider than the box: it shows from its first digit.
    QLineEdit* idBox = findWidget<QLineEdit>(*console_, "ID编辑框");
    EXPECT_GT(idBox->fontMetrics().horizontalAdvance(idBox->text()), idBox->width()) << gameId;
    EXPECT_EQ(idBox->cursorPosition(), 0);

    // Released far outside the console: the drag is over all the same.
    EXPECT_EQ(console_->state.CaptureActive, 0);
    EXPECT_FALSE(findWidget<QLabel>(*console_, "图片框1")->pixmap().isNull());
    EXPECT_EQ(findWidget<QLabel>(*console_, "图片框1")->cursor().hotSpot(), console::kHandHotSpot);
    moveTo(overOther);
    moveTo(overGame);
    EXPECT_EQ(id(), gameId);

    EXPECT_TRUE(recogniseManually("苹果")) << "answer " << answer() << ", title " << toolTitle();
}

TEST_F(RecognitionOnX11, ADropOnAnotherProgramsWindowNamesItsClass) {
    startConsole();
    drag({{kOtherLeft + 150, kOtherTop + 100}});
    EXPECT_EQ(id(), "识题ID");
    EXPECT_EQ(findWidget<QLabel>(*console_, "标签1")->text(),
              QStringLiteral("此窗口不是游戏窗口（类名：Notepad）\r\n浏览器游戏请在设置game_class中写其类名"));
}

struct GameCase {
    const char* name;
    std::map<std::string, std::string> options;
    const char* settings = "";
};

class GameClasses : public RecognitionOnX11, public ::testing::WithParamInterface<GameCase> {};

TEST_P(GameClasses, AnyLetterCaseTheHostOfAClasslessChildAndTheSettingsClassAreTheGame) {
    auto options = GetParam().options;
    options["word"] = "小川";
    testsupport::GameWindow game(gameOptions(programs_->path(), options));
    startConsole(GetParam().settings);
    dragOnto(game);
    EXPECT_TRUE(recogniseManually("小川")) << "answer " << answer() << ", title " << toolTitle();
}

INSTANTIATE_TEST_SUITE_P(
    Games, GameClasses,
    ::testing::Values(GameCase{"Lower", {{"class", "flashplayer"}}}, GameCase{"Upper", {{"class", "XXFLASHPLAYERXX"}}},
                      GameCase{"ClasslessChild", {{"class", "BrowserFlashPlayerHost"}, {"inner", ""}}},
                      // A browser game: the player names the browser's class.
                      GameCase{"NamedInGameClass", {{"class", "Chromium"}}, "game_class = chromium"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecognitionOnX11, ManualRecognitionReadsWordsOfOneToFourCharactersInBothEditions) {
    testsupport::GameWindow game(gameOptions(programs_->path()));
    startConsole();
    dragOnto(game);
    struct Reading {
        bool web;
        const char* word;
    };
    // 川, 八 and 小 have blank columns inside them.
    for (const Reading r : {Reading{true, "川"}, Reading{true, "八小"}, Reading{true, "川八小"},
                            Reading{true, "飞机大炮"}, Reading{false, "八"}, Reading{false, "小川"},
                            Reading{false, "苹果树下"}}) {
        SCOPED_TRACE(r.word);
        game.setEdition(r.web);
        game.setWord(r.word);
        (r.web ? findWidget<QRadioButton>(*console_, "网版单选框") : findWidget<QRadioButton>(*console_, "QQ版单选框"))->setChecked(true);
        EXPECT_TRUE(recogniseManually(r.word)) << "answer " << answer() << ", title " << toolTitle();
    }
}

TEST_F(RecognitionOnX11, AutomaticRecognitionFollowsTheGiveUpButtonAndKeepsTheLastWord) {
    testsupport::GameWindow game(gameOptions(programs_->path(), {{"edition", "qq"}, {"word", "月亮"}}));
    startConsole();
    dragOnto(game);
    findWidget<QRadioButton>(*console_, "QQ版单选框")->setChecked(true);
    click(automaticBox());
    ASSERT_TRUE(findWidget<QCheckBox>(*console_, "自动识题选择框")->isChecked());

    // No button: no reading.
    pumpFor(2500ms);
    EXPECT_EQ(answer(), "");
    EXPECT_EQ(toolTitle(), "zorvex");

    game.showGiveUp(true);
    EXPECT_TRUE(pumpUntil([&] { return answer() == "月亮" && toolTitle() == "月亮"; }, 5s)) << answer();

    // The word changes while the button shows: read again within the next tests.
    game.setWord("星星");
    EXPECT_TRUE(pumpUntil([&] { return answer() == "星星" && toolTitle() == "星星"; }, 5s)) << answer();

    // The button goes: the last word stays.
    game.showGiveUp(false);
    pumpFor(1200ms);
    game.setWord("太阳");
    pumpFor(2500ms);
    EXPECT_EQ(answer(), "星星");
    EXPECT_EQ(toolTitle(), "星星");

    // Another edition from the next test on, without binding again.
    game.setEdition(true);
    findWidget<QRadioButton>(*console_, "网版单选框")->setChecked(true);
    game.showGiveUp(true);
    EXPECT_TRUE(pumpUntil([&] { return answer() == "太阳"; }, 5s)) << answer();

    // Reset (with no reading under way): stopped, emptied, unbound; the button shows again and
    // nothing is read.
    game.showGiveUp(false);
    pumpFor(1200ms);
    click(inGroup(37, 100, 27, 32));
    EXPECT_FALSE(findWidget<QCheckBox>(*console_, "自动识题选择框")->isChecked());
    EXPECT_EQ(id(), "0");
    EXPECT_EQ(answer(), "");
    game.setWord("月亮");
    game.showGiveUp(true);
    pumpFor(2500ms);
    EXPECT_EQ(answer(), "");
    EXPECT_EQ(toolTitle(), "太阳");
}

// The real Pictaro, run from its folder: the component and its data come from there.
TEST_F(RecognitionOnX11, PictaroFromItsFolderRecognisesTheQuestionIntoZorvexsTitle) {
    testsupport::GameWindow game(gameOptions(programs_->path(), {{"word", "八小"}}));
    RunningProgram pictaro(programs_->path() / "Pictaro", programs_->path(),
                           {{"XDG_CONFIG_HOME", (programs_->path() / "config").string()}});
    const WindowHandle consoleWindow = waitForWindow([] {
        return findDescendant(platform::findTopLevelWindow("TForm1"), console::kConsoleClassName);
    });
    ASSERT_NE(consoleWindow, 0u);
    std::this_thread::sleep_for(700ms);
    const Placement console = placementOf(consoleWindow);
    auto inGroupOf = [&](int x, int y, int width, int height) {
        return std::vector<std::string>{std::to_string(console.screenX + 360 + x + width / 2),
                                        std::to_string(console.screenY + 52 + y + height / 2)};
    };
    const auto box = inGroupOf(4, 100, 32, 32);
    xdotool({"mousemove", box[0], box[1]});
    xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(300ms);
    for (int step = 1; step <= 4; ++step) {
        xdotool({"mousemove", std::to_string(game.left() + 100 * step), std::to_string(game.top() + 60)});
        std::this_thread::sleep_for(150ms);
    }
    xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(300ms);
    const auto manual = inGroupOf(4, 62, 60, 18);
    xdotool({"mousemove", manual[0], manual[1]});
    xdotool({"click", "1"});
    EXPECT_NE(waitForWindow([&] { return platform::windowTitle(tool_) == "八小" ? tool_ : 0; }, 5s), 0u)
        << "zorvex's title: " << platform::windowTitle(tool_);
    pictaro.kill(SIGTERM);
    EXPECT_TRUE(pictaro.waitExit(5s));
}

}  // namespace
}  // namespace consolex11
