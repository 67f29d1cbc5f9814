// The question of a browser game read in the 自定义 edition, end to end on Xvfb under openbox:
// a game page from the loopback server in a Chromium window shows "题目：<word>" in Noto Sans
// CJK SC at 16 px, black on a plain field, and a give-up button that comes and goes, both as the
// test sets them. The console (in this process, embedded into zorvex) is bound to the browser
// with game_class = chromium by dragging its plus sign with the real pointer; the areas are
// marked by real drags on its marking window; the dictionary is built with the browser's own
// program or learnt from a typed word; then words never shown before reach zorvex's title. The
// built dictionary reads a field of the sheet's own yellow and a light blue one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

#include "common/settings.h"
#include "common/text936.h"
#include "console/plugin/builder/character_set.h"
#include "console/plugin/glyph_dictionary.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "tests/console/x11/console_in_tool.h"
#include "tests/support/browser_window.h"
#include "tests/support/http_server.h"

namespace browserquestionx11 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using consolex11::Placement;
using consolex11::placementOf;
using consolex11::pumpFor;
using consolex11::pumpUntil;
using consolex11::xdotool;
using consoletest::findWidget;
using platform::WindowHandle;

// Left of zorvex (which openbox puts right of the middle), so that nothing covers the page.
constexpr int kBrowserLeft = 60, kBrowserTop = 520, kBrowserWidth = 760, kBrowserHeight = 400;

// The page's question field and give-up button, in CSS px (one screen pixel each).
constexpr int kFieldWidth = 260, kFieldHeight = 32;
constexpr int kButtonWidth = 72, kButtonHeight = 30;
constexpr common::Colour kButtonColour = 0x2B39C0;  // #c0392b as the layer's pictures hold it

// The question field's plain colour, "rrggbb".
struct Field {
    const char* name;
    const char* colour;
    common::Colour pixel() const {
        const unsigned long rgb = std::stoul(colour, nullptr, 16);
        return static_cast<common::Colour>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
    }
    friend void PrintTo(const Field& field, std::ostream* out) { *out << field.name; }
};
// The yellow the browser text tests and the character sheet use; and a light blue, as another
// game may have it.
constexpr Field kYellowField{"YellowField", "fef89a"};
constexpr Field kBlueField{"BlueField", "dcebff"};

// Every 100 ms the page asks for its state; a new one changes the word, the field's colour and
// the button, and once they are drawn (two frames later) it posts the state's number to /shown.
const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; padding: 0; overflow: hidden; background: #ffffff; }
#question { position: absolute; left: 40px; top: 40px; width: 260px; height: 32px; box-sizing: border-box;
            padding-left: 3px; color: #000000; font: 16px "Noto Sans CJK SC";
            line-height: 32px; white-space: nowrap; overflow: hidden; }
#giveup { position: absolute; left: 40px; top: 110px; width: 72px; height: 30px; box-sizing: border-box;
          background: #c0392b; color: #ffffff; font: 16px "Noto Sans CJK SC"; line-height: 30px;
          text-align: center; user-select: none; cursor: default; }
</style></head><body><div id="question"></div><div id="giveup">放弃</div><script>
let shown = '';
async function tick() {
  try {
    const s = await (await fetch('/state', { cache: 'no-store' })).json();
    if (String(s.id) !== shown) {
      document.getElementById('question').textContent = '题目：' + s.word;
      document.getElementById('question').style.background = '#' + s.field;
      document.getElementById('giveup').style.visibility = s.giveUp ? 'visible' : 'hidden';
      await document.fonts.ready;
      await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
      shown = String(s.id);
      await fetch('/shown', { method: 'POST', body: shown });
    }
  } catch (e) {}
  setTimeout(tick, 100);
}
tick();
</script></body></html>)";

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels, right and bottom open
};

// The top left of the first block of that colour on the screen: a pixel of it with none of it
// left of it or above.
std::optional<platform::Point> topLeftOf(const common::Picture& screen, common::Colour colour) {
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == colour && (x == 0 || screen.pixel(x - 1, y) != colour) &&
                (y == 0 || screen.pixel(x, y - 1) != colour))
                return platform::Point{x, y};
    return std::nullopt;
}

// The game page in Chromium and the state the test gives it.
class GamePage {
public:
    GamePage() {
        server_.add("/game.html", testsupport::respond(kPage));
        server_.add("/shown", testsupport::respond("ok", "text/plain"));
        setState("", false);  // the page's first state
        browser_ = std::make_unique<testsupport::BrowserWindow>(server_.url("/game.html"), kBrowserLeft, kBrowserTop,
                                                                kBrowserWidth, kBrowserHeight);
    }

    // Puts the word and the button on the page and waits until the page has drawn them.
    bool show(const std::string& word, bool giveUp, std::chrono::milliseconds limit = 10s) {
        const std::string id = setState(word, giveUp);
        if (!pumpUntil([&] { return server_.lastRequestBody("/shown") == id; }, limit)) return false;
        // The frame is drawn; let the compositor put it on the screen.
        pumpFor(200ms);
        return true;
    }

    // The field's colour from the next state on; the page shows it with the button, and where
    // the field and the button are on the screen is taken again.
    bool useField(const Field& field) {
        field_ = field;
        if (!show("", true, 120s)) return false;
        const common::Picture screen = platform::captureScreen();
        const auto at = topLeftOf(screen, field.pixel());
        const auto button = topLeftOf(screen, kButtonColour);
        if (!at || !button) return false;
        fieldArea_ = {at->x, at->y, at->x + kFieldWidth, at->y + kFieldHeight};
        button_ = {button->x, button->y, button->x + kButtonWidth, button->y + kButtonHeight};
        return true;
    }
    const Rect& field() const { return fieldArea_; }
    const Rect& button() const { return button_; }

private:
    std::string setState(const std::string& word, bool giveUp) {
        const std::string id = std::to_string(++state_);
        server_.add("/state", testsupport::respond("{\"id\":" + id + ",\"word\":\"" + word +
                                                       "\",\"field\":\"" + field_.colour +
                                                       "\",\"giveUp\":" + (giveUp ? "true" : "false") + "}",
                                                   "application/json"));
        return id;
    }

    testsupport::HttpServer server_;
    std::unique_ptr<testsupport::BrowserWindow> browser_;
    int state_ = 0;
    Field field_ = kYellowField;
    Rect fieldArea_, button_;
};

// Words of one to four GB2312 level 1 characters drawn at random: none is typed or learnt
// anywhere, so only the built dictionary can read them.
std::vector<std::string> randomWords(int count, unsigned seed) {
    const auto level1 = plugin::builder::charactersOf(plugin::builder::CharacterRange::Gb2312Level1);
    std::mt19937 random(seed);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) word += level1[random() % level1.size()];
        words.push_back(common::cp936ToUtf8(word));
    }
    return words;
}

class BrowserQuestion : public consolex11::ConsoleInTool {
protected:
    static void SetUpTestSuite() {
        startDesktop(true);
        page_ = std::make_unique<GamePage>();
        pageUp_ = page_->show("", true, 120s);
    }
    static void TearDownTestSuite() {
        page_.reset();
        stopDesktop();
    }

    void SetUp() override {
        ConsoleInTool::SetUp();
        ASSERT_TRUE(pageUp_) << "the game page did not come up in Chromium";
        // The console's own settings folder for each test: it writes the marked areas there and
        // keeps its dictionary beside them.
        char folder[] = "/tmp/browser_question_config_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        config_ = folder;
        fs::create_directories(config_ / "zorvex");
        if (const char* before = getenv("XDG_CONFIG_HOME")) configBefore_ = before;
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        std::ofstream(config_ / "zorvex" / "settings.ini") << "game_class = chromium\ncustom_prefix = 题目：\n";
    }

    // The next suite's browser and zorvex start with the folder as it was.
    void TearDown() override {
        ConsoleInTool::TearDown();
        if (configBefore_) setenv("XDG_CONFIG_HOME", configBefore_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        fs::remove_all(config_, ignored);
    }

    // The console with the settings of this test's folder, the page with the field's colour.
    void startConsole(const Field& field) {
        ASSERT_TRUE(page_->useField(field)) << "the page's field and button are not on the screen";
        ConsoleInTool::startConsole(common::Settings::load());
    }

    // Presses at from, moves over the way and lets go at to.
    void dragWithPointer(platform::Point from, platform::Point to) {
        moveTo(from);
        xdotool({"mousedown", "1"});
        pumpFor(100ms);
        moveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
        moveTo(to);
        xdotool({"mouseup", "1"});
        pumpFor(100ms);
    }

    // The plus sign dragged onto the question field: the browser's window is the game.
    void bindToTheBrowser() {
        const platform::Point overPage{page_->field().left + 100, page_->field().top + 16};
        drag({{overPage.x - 200, overPage.y}, overPage});
        ASSERT_EQ(findWidget<QLabel>(*console_, "标签1")->text(), QStringLiteral("恭喜：游戏ID获取成功！~")) << label();
        const WindowHandle game = static_cast<WindowHandle>(std::stoull(id()));
        EXPECT_NE(platform::windowClassName(game).find("hromium"), std::string::npos)
            << platform::windowClassName(game);
        game_ = placementOf(game);
    }

    QAction* action(const char* name) const {
        QAction* found = console_->findChild<QAction*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << "no menu item " << name;
        return found;
    }
    bool trigger(const char* name) {
        QAction* item = action(name);
        if (item) item->trigger();
        return item;
    }

    // With the real pointer: a right click in 分组框1 (right of its controls) and a click on the
    // menu's item.
    void chooseCustomEdition() {
        QAction* custom = action("自定义版菜单项");
        ASSERT_NE(custom, nullptr);
        ASSERT_TRUE(custom->isCheckable());
        moveTo(inGroup(66, 50, 4, 4));
        xdotool({"click", "3"});
        QMenu* menu = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible() && m->actions().contains(custom)) menu = m;
            return menu != nullptr;
        }, 3s)) << "no menu on a right click in 分组框1";
        pumpFor(200ms);
        const QPoint item = menu->mapToGlobal(menu->actionGeometry(custom).center());
        click({item.x(), item.y()});
        ASSERT_TRUE(pumpUntil([&] { return custom->isChecked(); }, 3s));
        EXPECT_FALSE(findWidget<QRadioButton>(*console_, "网版单选框")->isChecked());
        EXPECT_FALSE(findWidget<QRadioButton>(*console_, "QQ版单选框")->isChecked());
    }

    // Opens the marking window with the menu item and drags over the area with the real
    // pointer, from its top left to its open bottom right; the area as the console should store
    // it, in the game window's pixels.
    std::string mark(const char* item, Rect area) {
        QAction* marking = action(item);
        if (!marking) return {};
        marking->trigger();
        QPointer<QWidget> overlay;
        pumpUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("区域标记窗口") && w->isVisible()) overlay = w;
            return !overlay.isNull();
        }, 5s);
        EXPECT_FALSE(overlay.isNull()) << "no marking window for " << item;
        if (overlay.isNull()) return {};
        // Mapped before the pointer comes; the game window lies under it.
        pumpFor(500ms);
        EXPECT_TRUE(overlay->geometry().contains(QRect(game_.screenX, game_.screenY, game_.width, game_.height)))
            << item;
        dragWithPointer({area.left, area.top}, {area.right, area.bottom});
        EXPECT_TRUE(pumpUntil([&] { return overlay.isNull() || !overlay->isVisible(); }, 3s))
            << "the marking window stayed after the release";
        return std::to_string(area.left - game_.screenX) + "," + std::to_string(area.top - game_.screenY) + "," +
               std::to_string(area.right - game_.screenX) + "," + std::to_string(area.bottom - game_.screenY);
    }

    // The question area: inside the field, its text 3 px from its left edge.
    std::string markQuestionArea() {
        const Rect field = page_->field();
        return mark("标记题目区域菜单项", {field.left + 1, field.top + 2, field.left + 200, field.bottom - 2});
    }
    std::string markGiveUpArea() {
        EXPECT_TRUE(page_->show("", true));
        const Rect button = page_->button();
        const std::string area = mark("标记放弃区域菜单项", {button.left, button.top, button.right, button.bottom});
        // Off the button, as a player's pointer goes back to the console.
        moveTo(manualButton());
        return area;
    }

    std::optional<std::string> setting(std::string_view key) const {
        return common::Settings::fromFile((config_ / "zorvex" / "settings.ini").string()).value(key);
    }
    fs::path customFolder() const { return config_ / "zorvex" / "custom"; }

    void turnOnAutomaticReading() {
        click(automaticBox());
        ASSERT_TRUE(findWidget<QCheckBox>(*console_, "自动识题选择框")->isChecked());
    }

    std::string label() const { return findWidget<QLabel>(*console_, "标签1")->text().toStdString(); }

    static inline std::unique_ptr<GamePage> page_;
    static inline bool pageUp_ = false;
    fs::path config_;
    std::optional<std::string> configBefore_;
    Placement game_;
};

class BuiltDictionary : public BrowserQuestion, public ::testing::WithParamInterface<Field> {};

TEST_P(BuiltDictionary, ReadsEveryNewWordWhileTheButtonShowsAndTheLastWordStays) {
    startConsole(GetParam());
    bindToTheBrowser();
    chooseCustomEdition();
    EXPECT_EQ(setting("custom_edition").value_or(""), "yes");

    const std::string questionArea = markQuestionArea();
    EXPECT_EQ(setting("custom_question_area").value_or(""), questionArea);
    EXPECT_EQ(setting("custom_text_colours").value_or(""), std::string("b@") + GetParam().colour + "-3f3f3f");
    EXPECT_EQ(setting("custom_ink_colour").value_or(""), "000000");
    EXPECT_EQ(label().rfind("题目区域已标记：", 0), 0u) << label();
    const std::string giveUpArea = markGiveUpArea();
    EXPECT_EQ(setting("custom_giveup_area").value_or(""), giveUpArea);
    EXPECT_TRUE(fs::exists(customFolder() / "giveup.bmp"));
    EXPECT_EQ(label().rfind("放弃按钮区域已标记：", 0), 0u) << label();
    // What the player set stays beside what the console wrote.
    EXPECT_EQ(setting("game_class").value_or(""), "chromium");
    EXPECT_EQ(setting("custom_prefix").value_or(""), "题目：");

    ASSERT_TRUE(page_->show("", false));
    ASSERT_TRUE(trigger("生成字库菜单项"));
    // Chromium runs as root only without its sandbox, and the player is told.
    EXPECT_EQ(label().find("不带沙箱") != std::string::npos, ::geteuid() == 0) << label();
    ASSERT_TRUE(pumpUntil([&] { return label().rfind("字库已生成", 0) == 0; }, 90s)) << label();
    // About a glyph for each of the 3,755 characters and the punctuation: a few draw alike.
    const auto dictionary = plugin::GlyphDictionary::load((customFolder() / "browser_text.txt").string());
    ASSERT_TRUE(dictionary);
    EXPECT_GT(dictionary->glyphs().size(), 3700u);

    turnOnAutomaticReading();
    // No button: nothing read.
    ASSERT_TRUE(page_->show("月亮", false));
    pumpFor(2500ms);
    EXPECT_EQ(answer(), "");
    EXPECT_EQ(toolTitle(), "zorvex");

    // Each new word while the button shows, none of them typed or learnt.
    std::vector<std::string> words{"月亮", "长颈鹿", "乒乓球拍"};
    for (auto& word : randomWords(6, 2612)) words.push_back(word);
    for (const auto& word : words) {
        SCOPED_TRACE(word);
        ASSERT_TRUE(page_->show(word, true));
        const bool read = pumpUntil([&] { return answer() == word && toolTitle() == word; }, 6s);
        EXPECT_TRUE(read) << "answer " << answer() << ", title " << toolTitle();
        // A dictionary that reads not even the first word reads none.
        if (!read && word == words.front()) return;
    }

    // The button goes: the last word stays, whatever the page shows then.
    const std::string last = words.back();
    ASSERT_TRUE(page_->show(last, false));
    pumpFor(1200ms);
    ASSERT_TRUE(page_->show("太阳", false));
    pumpFor(2500ms);
    EXPECT_EQ(answer(), last);
    EXPECT_EQ(toolTitle(), last);

    // The next turn: the button again, a new word.
    ASSERT_TRUE(page_->show("星星", true));
    EXPECT_TRUE(pumpUntil([&] { return answer() == "星星" && toolTitle() == "星星"; }, 6s))
        << "answer " << answer() << ", title " << toolTitle();
}

INSTANTIATE_TEST_SUITE_P(Fields, BuiltDictionary, ::testing::Values(kYellowField, kBlueField),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserQuestion, AWordLearntThroughTheDialogIsReadBackAndItsCharactersInAnotherOrder) {
    startConsole(kBlueField);
    bindToTheBrowser();
    chooseCustomEdition();
    markQuestionArea();

    // No dictionary yet: the word is not read.
    ASSERT_TRUE(page_->show("长颈鹿", false));
    click(manualButton());
    pumpFor(1500ms);
    EXPECT_NE(answer(), "长颈鹿");

    ASSERT_TRUE(trigger("学字菜单项"));
    QPointer<QInputDialog> dialog;
    ASSERT_TRUE(pumpUntil([&] {
        dialog = console_->findChild<QInputDialog*>(QStringLiteral("学字对话框"));
        if (!dialog)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("学字对话框")) dialog = qobject_cast<QInputDialog*>(w);
        return dialog && dialog->isVisible();
    }, 5s)) << "no 学字 dialog";
    const QString before = findWidget<QLabel>(*console_, "标签1")->text();
    dialog->setTextValue(QStringLiteral("长颈鹿"));
    dialog->accept();
    ASSERT_TRUE(pumpUntil([&] { return findWidget<QLabel>(*console_, "标签1")->text() != before; }, 10s)) << label();
    EXPECT_EQ(label().rfind("学字成功", 0), 0u) << label();
    EXPECT_TRUE(fs::exists(customFolder() / "browser_text.txt"));

    EXPECT_TRUE(recogniseManually("长颈鹿")) << "answer " << answer() << ", title " << toolTitle() << ", " << label();
    ASSERT_TRUE(page_->show("鹿颈长", false));
    EXPECT_TRUE(recogniseManually("鹿颈长")) << "answer " << answer() << ", title " << toolTitle() << ", " << label();
}

}  // namespace
}  // namespace browserquestionx11
