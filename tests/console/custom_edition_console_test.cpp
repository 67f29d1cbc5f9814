// The 自定义 edition in the console window on the memory desktop, with the component's class
// played by an in-process fake: choosing it and leaving it (the settings file and the dictionary
// object 1 reads with), readings of the marked question area with its colours and prefix, the
// automatic test on the marked give-up button, and marking both areas on the overlay.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/bmp.h"
#include "common/settings.h"
#include "common/text936.h"
#include "console/plugin/builder/line_renderer.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/component_names.h"
#include "console/plugin/glyph_dictionary.h"
#include "console/plugin/text_recogniser.h"
#include "console/window/console_timer.h"
#include "console/window/console_window.h"
#include "memory/memory_desktop.h"
#include "memory/memory_entries.h"
#include "memory/memory_processes.h"
#include "memory/memory_screen.h"
#include "platform/windows.h"
#include "tests/console/console_fixture.h"
#include "tests/console/fake_screen_component.h"

namespace consoletest {
namespace {

using namespace std::chrono_literals;
namespace member = plugin::member;

// The fake's readings and the glyph dictionaries hold text in code page 936, while the literals
// here are UTF-8.
std::string cp936(const char* utf8) { return common::utf8ToCp936(utf8); }

// A game whose marks are in the settings already.
constexpr const char* kMarkedGame =
    "custom_question_area = 40,60,300,84\n"
    "custom_giveup_area = 320,60,380,90\n"
    "custom_text_colours = b@ffffff-3f3f3f\n"
    "custom_prefix = 题目：\n";

// Adds the fake component to the console fixture. A test writes the settings, makes the console,
// works it through its named widgets and pumps events until the result appears, since readings and
// loads are posted work. It then checks what the player sees, what the settings file holds, and
// which calls the fake recorded.
class CustomEdition : public ConsoleTest {
protected:
    // The base comes first because it provides the program folder. The fake and the editions' own
    // give-up picture are then in place before a test makes its console.
    void SetUp() override {
        ConsoleTest::SetUp();
        screen = std::make_unique<FakeScreenClass>();
        std::filesystem::create_directories(programFolder / "KEdata");
        common::writeBmpFile((programFolder / "KEdata" / "giveup.bmp").string(), common::Picture(30, 16));
    }
    // The console goes before the fake whose objects it uses, and the base takes down the folder
    // and server last.
    void TearDown() override {
        window.reset();
        screen.reset();
        ConsoleTest::TearDown();
    }

    std::filesystem::path customFolder() const { return settingsFile().parent_path() / "custom"; }
    // A dictionary of the edition's own, as 生成字库 or 学字 leave it (the fake reads none of it).
    void giveDictionary() {
        std::filesystem::create_directories(customFolder());
        std::ofstream(customFolder() / "browser_text.txt") << "made by 生成字库";
    }
    std::string settingsText() const {
        std::ifstream in(settingsFile());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reads the file anew at each call, so the tests see what was really stored and not what the
    // console remembers. A missing key and an empty value both give "".
    std::string setting(std::string_view key) const {
        return common::Settings::fromFile(settingsFile().string()).value(key).value_or("");
    }
    std::string answer() const { return findWidget<QLineEdit>(*window, "答案编辑框")->text().toStdString(); }
    std::string message() const { return findWidget<QLabel>(*window, "标签1")->text().toStdString(); }
    // The count includes every call since the fake was made, start-up included. A caller who waits
    // for a new call must add to an earlier count, as with loadsAtStart + 1.
    bool waitForCalls(int member, std::size_t count) {
        return pumpUntil([&] { return screen->callsOf(member).size() >= count; });
    }
    platform::WindowHandle showGame() {
        const platform::WindowHandle game = platform::memory::desktop().createWindow(0, "chromium");
        platform::memory::moveWindow(game, 100, 50, 500, 300);
        // The console learns which window is the game from the number in this box, so a test that
        // needs a bound game calls showGame after making the console.
        findWidget<QLineEdit>(*window, "ID编辑框")->setText(QString::number(game));
        return game;
    }

    std::unique_ptr<FakeScreenClass> screen;
};

TEST_F(CustomEdition, ChosenFromTheMenuItReadsWithItsOwnDictionaryUntilARadioButtonIsClicked) {
    makeConsoleWithSettingsFile("");
    std::filesystem::create_directories(customFolder());
    std::ofstream(customFolder() / "browser_text.txt") << "made by 生成字库";
    // Start-up loads dictionaries as well, so the two changes of edition below are counted from
    // here.
    const std::size_t loadsAtStart = screen->callsOf(member::kLoadDictionary).size();

    findWidget<QAction>(*window, "自定义版菜单项")->trigger();
    EXPECT_TRUE(findWidget<QAction>(*window, "自定义版菜单项")->isChecked());
    EXPECT_FALSE(findWidget<QRadioButton>(*window, "网版单选框")->isChecked());
    EXPECT_FALSE(findWidget<QRadioButton>(*window, "QQ版单选框")->isChecked());
    EXPECT_EQ(setting("custom_edition"), "yes");
    ASSERT_TRUE(waitForCalls(member::kLoadDictionary, loadsAtStart + 1));
    // The edition's dictionary lies beside the settings file and is loaded by its full path; going
    // back to the QQ edition loads its file by bare name again.
    EXPECT_EQ(describe(screen->callsOf(member::kLoadDictionary).back()),
              "1:115(0, \"" + (customFolder() / "browser_text.txt").string() + "\")");
    EXPECT_NE(message().find("标记题目区域"), std::string::npos) << "unmarked: the player is told what comes next";

    findWidget<QRadioButton>(*window, "QQ版单选框")->click();
    EXPECT_FALSE(findWidget<QAction>(*window, "自定义版菜单项")->isChecked());
    EXPECT_TRUE(findWidget<QRadioButton>(*window, "QQ版单选框")->isChecked());
    EXPECT_EQ(setting("custom_edition"), "no");
    ASSERT_TRUE(waitForCalls(member::kLoadDictionary, loadsAtStart + 2));
    EXPECT_EQ(describe(screen->callsOf(member::kLoadDictionary).back()), "1:115(0, \"kestDMtext.txt\")");
    EXPECT_NE(settingsText().find("search_host = "), std::string::npos) << "the other settings stay";
}

TEST_F(CustomEdition, ThePlayerWhoChoseItLastTimeStartsInIt) {
    // The dictionary is there before the console is made, because this start is what has to find
    // it.
    std::filesystem::create_directories(customFolder());
    std::ofstream(customFolder() / "browser_text.txt") << "learnt";
    makeConsoleWithSettingsFile(std::string("custom_edition = yes\n") + kMarkedGame);
    EXPECT_TRUE(findWidget<QAction>(*window, "自定义版菜单项")->isChecked());
    EXPECT_FALSE(findWidget<QRadioButton>(*window, "网版单选框")->isChecked());
    // The start-up configuration makes two loads, so the edition's own is the third, at index 2.
    ASSERT_TRUE(waitForCalls(member::kLoadDictionary, 3));
    EXPECT_EQ(describe(screen->callsOf(member::kLoadDictionary)[2]),
              "1:115(0, \"" + (customFolder() / "browser_text.txt").string() + "\")")
        << "after the start-up configuration, object 1 only";
}

TEST_F(CustomEdition, AReadingOfTheMarkedAreaLosesThePrefixAndALineWithoutItChangesNothing) {
    const platform::WindowHandle tool = makeDrawingTool();
    makeConsoleWithSettingsFile(std::string("custom_edition = yes\n") + kMarkedGame);
    showGame();
    // The text before the prefix has to go too: from "第2轮 题目：风筝" only "风筝" is left.
    screen->setStandingReading(cp936("第2轮 题目：风筝"));
    // Without a dictionary of its own nothing would read: the player is told what to do.
    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    EXPECT_NE(message().find("还没有字库"), std::string::npos);
    // That nothing is called cannot be waited for, so a reading posted by mistake gets this time
    // to show itself.
    pumpFor(150ms);
    EXPECT_TRUE(screen->callsOf(member::kReadText).empty());

    giveDictionary();
    findWidget<QPushButton>(*window, "手动识题按钮")->click();
    ASSERT_TRUE(pumpUntil([&] { return answer() == "风筝"; }));
    // The answer also has to reach the drawing tool, as the title of its window.
    EXPECT_EQ(platform::windowTitle(tool), "风筝");
    // The area goes to the component as it is stored, relative to the game: 40,60 and not the
    // screen's 140,110.
    EXPECT_EQ(describe(screen->callsOf(member::kReadText).back()), "1:11(40, 60, 300, 84, \"b@ffffff-3f3f3f\", 1.000000)");

    screen->setStandingReading(cp936("等待下一题"));
    window->recognition().ManualRecognitionTick();
    ASSERT_TRUE(waitForCalls(member::kReadText, 2));
    // The call being recorded does not mean that its result has been handled. Without this pause
    // the unchanged answer could merely be an early look.
    pumpFor(100ms);
    EXPECT_EQ(answer(), "风筝");
}

TEST_F(CustomEdition, AutomaticReadingWaitsForBothMarksThenLooksForTheMarkedButton) {
    // Only the question area is marked here, so the missing give-up area is what refuses the check
    // box.
    makeConsoleWithSettingsFile("custom_edition = yes\ncustom_question_area = 40,60,300,84\n");
    showGame();
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_NE(message().find("放弃按钮区域"), std::string::npos);

    // Marked, and the editions' own give-up picture missing: the 自定义 edition needs none of it.
    std::filesystem::remove(programFolder / "KEdata" / "giveup.bmp");
    // A second console starts from the new settings. Both marks are there now, so the next thing
    // found missing is the dictionary.
    makeConsoleWithSettingsFile(std::string("custom_edition = yes\n") + kMarkedGame);
    showGame();
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_NE(message().find("还没有字库"), std::string::npos);
    // The dictionary is looked for at the click, so the console that has just refused accepts it
    // without a restart.
    giveDictionary();
    screen->setStandingReading(cp936("题目：灯笼"));
    screen->setGiveUpAnswer("0|322|61");
    findWidget<QCheckBox>(*window, "自动识题选择框")->click();
    ASSERT_TRUE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    // Stopped before any events run, so the direct call below is the check whose picture search
    // gets recorded.
    findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->stop();
    window->recognition().CheckGiveUpButton();
    ASSERT_TRUE(pumpUntil([&] { return answer() == "灯笼"; }));
    // The search area is the mark widened by 8 pixels on every side: 320,60,380,90 becomes
    // 312,52,388,98.
    EXPECT_EQ(describe(screen->callsOf(member::kFindPicture).back()),
              // Object 3: the first of this second console.
              "3:151(312, 52, 388, 98, \"" + (customFolder() / "giveup.bmp").string() +
                  "\", \"000000\", 1.000000, 2)")
        << "around the marked area, the picture marked there";
}

TEST_F(CustomEdition, BothAreasAreMarkedOnTheOverlayAndKeptRelativeToTheGame) {
    makeConsoleWithSettingsFile("");
    const platform::WindowHandle game = showGame();
    // What the game shows: a white question field with a dark word, and a button.
    common::Picture field(200, 20);
    for (int x = 10; x < 40; ++x) field.setPixel(x, 10, 0x202020);
    // The screen position is the game's corner plus the offset that the mark should later store,
    // here 40,60.
    platform::memory::showOnScreen(100 + 40, 50 + 60, field);
    common::Picture button(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) button.setPixel(x, y, 0x3050d0);
    platform::memory::showOnScreen(100 + 320, 50 + 60, button);

    // Chooses the menu item, drags over the overlay it opens, and waits until the overlay is
    // destroyed. It gives false when no visible overlay appears or when the overlay is still there
    // at the time limit.
    auto markOnOverlay = [&](QAction* item, QPoint from, QPoint to) {
        item->trigger();
        QWidget* overlay = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("区域标记窗口") && top->isVisible()) overlay = top;
        if (!overlay) return false;
        QTest::mousePress(overlay, Qt::LeftButton, {}, from);
        QTest::mouseMove(overlay, to);
        // Taken before the release, which may already destroy the overlay. A QPointer turns null
        // by itself, so the wait below does not touch a dead widget.
        const QPointer<QWidget> kept = overlay;
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, to);
        // The overlay goes once the mark is taken.
        return pumpUntil([&] { return kept.isNull(); });
    };
    // Screen pixels: the game's inside starts at (100, 50).
    ASSERT_TRUE(markOnOverlay(findWidget<QAction>(*window, "标记题目区域菜单项"), {140, 110}, {340, 130}));
    // The game's corner is subtracted from both ends of the drag: 140-100, 110-50, 340-100 and
    // 130-50.
    EXPECT_EQ(setting("custom_question_area"), "40,60,240,80");
    EXPECT_EQ(setting("custom_text_colours"), "b@ffffff-3f3f3f") << "the field's own colour is its background";
    // The colour of the dark pixels drawn above, which are the only ones that differ from the
    // field.
    EXPECT_EQ(setting("custom_ink_colour"), "202020");
    EXPECT_NE(message().find("题目区域已标记"), std::string::npos);

    // Dragged up and left: the same rectangle from its top-left corner.
    ASSERT_TRUE(markOnOverlay(findWidget<QAction>(*window, "标记放弃区域菜单项"), {460, 130}, {420, 110}));
    // The drag ran from 460,130 to 420,110. Sorted and taken relative to the game it is
    // 320,60,360,80.
    EXPECT_EQ(setting("custom_giveup_area"), "320,60,360,80");
    // The mark is 40 by 20, exactly the button. One row or column more or less in the saved
    // picture would fail, so the right and bottom edges are not part of it.
    EXPECT_EQ(common::readBmpFile((customFolder() / "giveup.bmp").string()), button);

    // A mark that starts outside the game is held inside it.
    ASSERT_TRUE(markOnOverlay(findWidget<QAction>(*window, "标记题目区域菜单项"), {50, 20}, {160, 90}));
    // The start 50,20 is moved to the game's corner 100,50 and stored as 0,0, while the end 160,90
    // is inside and gives 60,40.
    EXPECT_EQ(setting("custom_question_area"), "0,0,60,40");

    // The game window is gone: no overlay, the player hears why.
    platform::memory::desktop().destroyWindow(game);
    findWidget<QAction>(*window, "标记题目区域菜单项")->trigger();
    EXPECT_NE(message().find("须先获取游戏ID"), std::string::npos);
}

TEST_F(CustomEdition, AWordLearntFromTheGameIsKeptAndALineThatDoesNotFitChangesNothing) {
    std::string error;
    // This test draws with a real font and reads back with the real recogniser; the fake only
    // records that the dictionary was loaded.
    const auto renderer = plugin::builder::LineRenderer::openDefault(&error);
    ASSERT_TRUE(renderer) << error;
    makeConsoleWithSettingsFile("custom_edition = yes\ncustom_question_area = 40,60,300,84\n"
                                "custom_text_colours = b@ffffff-3f3f3f\ncustom_prefix = 题目：\n");
    showGame();
    // The game shows its prefix and the word; the player types only the word.
    common::Picture line(260, 24);
    renderer->draw(line, 3, 4, cp936("题目：长颈鹿"), common::kBlack);
    platform::memory::showOnScreen(100 + 40, 50 + 60, line);
    const std::filesystem::path dictionary = customFolder() / "browser_text.txt";

    // The line shows three characters after the prefix and only two are typed, so characters and
    // glyphs cannot be paired. The failure must not leave a dictionary file behind.
    window->customEdition().LearnWord(QStringLiteral("长颈"));
    ASSERT_TRUE(pumpUntil([&] { return message().find("学字失败") != std::string::npos; })) << message();
    EXPECT_FALSE(std::filesystem::exists(dictionary));

    const std::size_t loads = screen->callsOf(member::kLoadDictionary).size();
    // The blanks around the word are the player's typing and must not count as characters.
    window->customEdition().LearnWord(QStringLiteral(" 长颈鹿 "));
    ASSERT_TRUE(pumpUntil([&] { return message().find("学字成功") != std::string::npos; })) << message();
    // Object 1 reads with what was learnt from now on.
    ASSERT_TRUE(waitForCalls(member::kLoadDictionary, loads + 1));
    EXPECT_EQ(describe(screen->callsOf(member::kLoadDictionary).back()), "1:115(0, \"" + dictionary.string() + "\")");
    const auto learnt = plugin::GlyphDictionary::load(dictionary.string(), &error);
    ASSERT_TRUE(learnt) << error;
    const auto colours = plugin::ColourDescription::parse("b@ffffff-3f3f3f");
    common::Picture again(260, 24);
    renderer->draw(again, 3, 4, cp936("题目：鹿颈长"), common::kBlack);
    // The same characters in another order show that each was learnt as a glyph of its own and not
    // as one picture of the line. The prefix is read as well, so its characters were learnt along
    // with the word.
    EXPECT_EQ(plugin::recogniseText(again, *colours, *learnt, 1.0), cp936("题目：鹿颈长"));
}

TEST_F(CustomEdition, OneOverlayAtATimeAndNoneLeftWhenTheConsoleGoes) {
    makeConsoleWithSettingsFile("");
    showGame();
    // Unlike markOnOverlay this also counts hidden overlays, so one that was put aside without
    // being destroyed is found. The QPointers let the test ask about the overlay after the console
    // is gone.
    auto overlays = [] {
        std::vector<QPointer<QWidget>> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("区域标记窗口")) found.emplace_back(top);
        return found;
    };
    findWidget<QAction>(*window, "标记题目区域菜单项")->trigger();
    // Asked for while the first overlay is still open; afterwards there must be one in all, not
    // one for each item.
    findWidget<QAction>(*window, "标记放弃区域菜单项")->trigger();
    const auto open = overlays();
    ASSERT_EQ(open.size(), 1u);
    window.reset();
    EXPECT_TRUE(open[0].isNull()) << "a mark made now would land nowhere";
}

TEST_F(CustomEdition, MarkingAndLearningNeedABoundGameAndAMarkedArea) {
    makeConsoleWithSettingsFile("");
    for (QAction* item : {findWidget<QAction>(*window, "标记题目区域菜单项"), findWidget<QAction>(*window, "标记放弃区域菜单项"), findWidget<QAction>(*window, "生成字库菜单项"), findWidget<QAction>(*window, "学字菜单项")}) {
        SCOPED_TRACE(item->objectName().toStdString());
        // Cleared before each item, so that the message left by the one before cannot pass for
        // this one's.
        findWidget<QLabel>(*window, "标签1")->clear();
        item->trigger();
        EXPECT_NE(message().find("须先获取游戏ID"), std::string::npos);
    }
    showGame();
    // The two marking items are left out, since they are what makes the areas. Building and
    // learning need the question area, and with a game bound that is the next thing missing.
    for (QAction* item : {findWidget<QAction>(*window, "生成字库菜单项"), findWidget<QAction>(*window, "学字菜单项")}) {
        findWidget<QLabel>(*window, "标签1")->clear();
        item->trigger();
        EXPECT_NE(message().find("须先标记题目区域"), std::string::npos);
    }
}

// The game window's process is the player's and runs a browser of another family: a dictionary
// drawn by Chromium would not read its text, so nothing is run and the player is told.
TEST_F(CustomEdition, BuildingRefusesThePlayersOwnBrowserOfAnotherFamily) {
    // The marks, colours and prefix are all set, so the browser's family is what remains to refuse
    // the build.
    makeConsoleWithSettingsFile(std::string("custom_edition = yes\n") + kMarkedGame);
    const platform::WindowHandle game = showGame();
    const std::uint32_t process = platform::windowProcessId(game);
    // The process gets the user id this test runs under, which makes it the player's own.
    platform::memory::setProcessUserId(process, static_cast<std::uint32_t>(::geteuid()));
    platform::memory::setProcessExecutable(process, "/usr/lib/firefox-esr/firefox-esr");
    for (int i = 0; i < 2; ++i) {
        findWidget<QAction>(*window, "生成字库菜单项")->trigger();
        EXPECT_NE(message().find("须用Chromium或Chrome浏览器"), std::string::npos) << message();
        EXPECT_NE(message().find("firefox-esr"), std::string::npos) << message();
    }
}

}  // namespace
}  // namespace consoletest
