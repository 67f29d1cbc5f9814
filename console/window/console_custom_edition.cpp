// The 自定义 edition, for a game in a browser: chosen from the menu of 分组框1, its question and
// give-up areas marked over the bound game window, its dictionary built from the browser's own
// drawing of the page's font (生成字库) or learnt from the question line (学字).
#include <QAction>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <unistd.h>

#include "common/bmp.h"
#include "common/replace_file.h"
#include "common/text936.h"
#include "console/plugin/builder/glyph_learning.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/glyph_dictionary.h"
#include "console/question_reading/browser_dictionary.h"
#include "console/question_reading/dictionary_browser.h"
#include "console/question_reading/plugin_calls.h"
#include "console/window/area_marking.h"
#include "console/window/console_window.h"
#include "console/window/custom_edition_texts.h"
#include "platform/errors.h"
#include "platform/window_pixels.h"
#include "platform/windows.h"

namespace console {
namespace {

using question_reading::GameArea;

inline const QString kMarkNeedsId = QStringLiteral("标记区域须先获取游戏ID\r\n拖动+字到游戏窗口即可获取ID");
inline const QString kBuildNeedsId = QStringLiteral("生成字库须先获取游戏ID\r\n拖动+字到游戏窗口即可获取ID");
inline const QString kLearnNeedsId = QStringLiteral("学字须先获取游戏ID\r\n拖动+字到游戏窗口即可获取ID");
inline const QString kDictionaryBusy = QStringLiteral("字库正在更新，请稍候");
inline const QString kNoInstalledBrowser =
    QStringLiteral("生成字库须用系统安装的Chromium或Chrome浏览器，未找到可用的\r\n可改用[学字]");
inline const QString kBrowserWithoutSandbox = QStringLiteral("以root身份运行：浏览器不带沙箱绘制字表");

// The browser 生成字库 runs for the game window, or why there is none, for the message line.
struct DictionaryBrowser {
    std::string program;
    QString refusal;
};

DictionaryBrowser dictionaryBrowserFor(platform::WindowHandle game) {
    const question_reading::WindowsBrowser shown = question_reading::browserOfWindow(game);
    // The player's own browser of another family: a dictionary drawn by Chromium would not read
    // what it shows.
    if (shown.known && !question_reading::isChromiumBrowser(shown.program))
        return {{}, QStringLiteral("生成字库须用Chromium或Chrome浏览器（游戏窗口的程序：%1）\r\n可改用[学字]")
                        .arg(QString::fromStdString(shown.program))};
    const question_reading::InstalledBrowsers installed =
        question_reading::findInstalledBrowsers(question_reading::browserSearchFolders());
    for (const std::string& refused : installed.refused)
        platform::reportError("Pictaro: not run for the dictionary: " + refused);
    std::string program = question_reading::chooseBrowser(installed.programs, shown);
    if (program.empty()) {
        std::string searched;
        for (std::string_view folder : question_reading::kBrowserFolders) searched += std::string(folder) + ", ";
        platform::reportError("Pictaro: the dictionary needs Chromium or Google Chrome installed by the system, in " +
                              searched + "or PATH; none is there");
        return {{}, kNoInstalledBrowser};
    }
    return {std::move(program), {}};
}

void makeFolder(const std::filesystem::path& folder) {
    std::error_code ignored;  // a folder that cannot be made fails the write that follows, which tells
    std::filesystem::create_directories(folder, ignored);
}

QString areaText(GameArea area) {
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(area.x1).arg(area.y1).arg(area.x2).arg(area.y2);
}

struct LearnOutcome {
    std::optional<plugin::builder::LearnReport> report;
    std::string error;
};

// 学字 off the window thread: the question line as the game window shows it now, learnt into the
// edition's dictionary (a new one when there is none yet), which is saved whole.
LearnOutcome learnFromGame(platform::WindowHandle game, GameArea area, const plugin::ColourDescription& colours,
                           const std::string& cp936Text, const std::string& path) {
    LearnOutcome outcome;
    common::Picture line;
    if (!platform::readWindowPixels(game, area.x1, area.y1, area.x2, area.y2, line)) {
        outcome.error = "the game window cannot be read";
        return outcome;
    }
    std::error_code missing;
    std::optional<plugin::GlyphDictionary> dictionary =
        std::filesystem::exists(path, missing) ? plugin::GlyphDictionary::load(path, &outcome.error)
                                               : std::optional<plugin::GlyphDictionary>(plugin::GlyphDictionary());
    if (!dictionary) return outcome;
    outcome.report = plugin::builder::learnWord(*dictionary, line, colours, cp936Text, &outcome.error);
    if (outcome.report && !dictionary->save(path, &outcome.error)) outcome.report.reset();
    return outcome;
}

}  // namespace

void ConsoleWindow::connectCustomEdition() {
    custom_ = question_reading::CustomEditionFrom(settings_);
    customFolder_ = question_reading::CustomEditionFolder(settings_, boardFolder_);

    识题菜单 = new QMenu(this);
    识题菜单->setObjectName(QStringLiteral("识题菜单"));
    auto item = [this](const QString& caption, const char* name) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromUtf8(name));
        识题菜单->addAction(action);
        return action;
    };
    自定义版菜单项 = item(QStringLiteral("自定义版（浏览器游戏）"), "自定义版菜单项");
    自定义版菜单项->setCheckable(true);
    识题菜单->addSeparator();
    标记题目区域菜单项 = item(QStringLiteral("标记题目区域"), "标记题目区域菜单项");
    标记放弃区域菜单项 = item(QStringLiteral("标记放弃按钮区域"), "标记放弃区域菜单项");
    生成字库菜单项 = item(QStringLiteral("生成字库"), "生成字库菜单项");
    学字菜单项 = item(QStringLiteral("学字…"), "学字菜单项");

    // The group's own right click, and its controls' that have no menu of their own.
    分组框1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(分组框1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { 识题菜单->popup(分组框1->mapToGlobal(at)); });
    connect(自定义版菜单项, &QAction::triggered, this, &ConsoleWindow::ChooseCustomEdition);
    connect(网版单选框, &QRadioButton::clicked, this, &ConsoleWindow::ChooseFixedEdition);
    connect(QQ版单选框, &QRadioButton::clicked, this, &ConsoleWindow::ChooseFixedEdition);
    connect(标记题目区域菜单项, &QAction::triggered, this, &ConsoleWindow::MarkQuestionArea);
    connect(标记放弃区域菜单项, &QAction::triggered, this, &ConsoleWindow::MarkGiveUpArea);
    connect(生成字库菜单项, &QAction::triggered, this, &ConsoleWindow::BuildDictionaryClick);
    connect(学字菜单项, &QAction::triggered, this, &ConsoleWindow::LearnWordClick);

    // The player who chose it last time reads the browser game again without choosing.
    if (common::parseYesNo(settings_.value(common::Settings::kCustomEdition).value_or("")).value_or(false)) {
        自定义版菜单项->setChecked(true);
        uncheckEditionRadios();
    }
}

void ConsoleWindow::uncheckEditionRadios() {
    // Exclusive buttons cannot all be unchecked: for a moment they are not.
    for (QRadioButton* radio : {网版单选框, QQ版单选框}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

bool ConsoleWindow::customEditionChosen() const { return 自定义版菜单项 && 自定义版菜单项->isChecked(); }

std::string ConsoleWindow::customGiveUpPicture() const {
    return (customFolder_ / question_reading::kCustomGiveUpPicture).string();
}

std::string ConsoleWindow::customDictionary() const {
    return (customFolder_ / question_reading::kCustomDictionaryFile).string();
}

bool ConsoleWindow::customDictionaryExists() const {
    std::error_code error;
    return std::filesystem::exists(customDictionary(), error);
}

void ConsoleWindow::storeSetting(std::string_view key, const std::string& value) {
    std::string why;
    if (settings_.store(key, value, &why)) return;
    platform::reportError("Pictaro: the setting " + std::string(key) + " cannot be kept: " + why);
    showMessage(标签1->text() + QStringLiteral("\r\n（设置无法保存，下次启动须重新设置）"));
}

void ConsoleWindow::ChooseCustomEdition(bool chosen) {
    if (!chosen) {
        // Unchecking the item goes back to the edition the player had before: 网版.
        网版单选框->setChecked(true);
        ChooseFixedEdition();
        return;
    }
    uncheckEditionRadios();
    storeSetting(common::Settings::kCustomEdition, "yes");
    LoadEditionDictionary();
    if (!custom_.questionArea)
        showMessage(QStringLiteral("已选自定义版：获取游戏ID后，右键识题框标记题目区域和放弃按钮区域"));
    else
        showMessage(QStringLiteral("已选自定义版"));
}

void ConsoleWindow::ChooseFixedEdition() {
    if (!customEditionChosen()) return;
    自定义版菜单项->setChecked(false);
    storeSetting(common::Settings::kCustomEdition, "no");
    LoadEditionDictionary();
}

void ConsoleWindow::LoadEditionDictionary() {
    const platform::ObjectRef object = state.PluginObjects[0];
    if (!object) return;
    std::string file = question_reading::kDictionaryFile;
    if (customEditionChosen() && customDictionaryExists()) file = customDictionary();
    // Serialised with the readings on the object: a reading sees one dictionary or the other.
    readings_.start([object, file](const platform::Worker&) {
        if (!question_reading::LoadReadingDictionary(object, file))
            platform::reportError("Pictaro: the dictionary " + file + " cannot be read");
    });
}

platform::WindowHandle ConsoleWindow::boundGameWindow(const QString& needsIdMessage) {
    const std::int64_t id = question_reading::GameIdFromText(ID编辑框->text().toStdString());
    const auto window = static_cast<platform::WindowHandle>(id);
    if (id <= 0 || !platform::isWindow(window)) {
        showMessage(needsIdMessage);
        return 0;
    }
    return window;
}

void ConsoleWindow::openMarking(const QString& hint,
                                std::function<void(question_reading::GameArea, const common::Picture&)> marked) {
    if (marking_) return;
    const platform::WindowHandle game = boundGameWindow(kMarkNeedsId);
    if (!game) return;
    QString why;
    marking_ = AreaMarking::open(game, hint, std::move(marked), &why);
    if (!marking_) showMessage(why);
}

void ConsoleWindow::MarkQuestionArea() {
    const auto marked = [this](GameArea area, const common::Picture& shown) {
        custom_.questionArea = area;
        const question_reading::LineColours colours = question_reading::LineColoursOf(shown);
        custom_.textColours = colours.textColours;
        custom_.ink = question_reading::ParseColour(colours.ink);
        showMessage(QStringLiteral("题目区域已标记：%1").arg(areaText(area)));
        storeSetting(common::Settings::kCustomQuestionArea, question_reading::GameAreaText(area));
        storeSetting(common::Settings::kCustomTextColours, custom_.textColours);
        storeSetting(common::Settings::kCustomInkColour, colours.ink);
    };
    openMarking(QStringLiteral("拖动鼠标框出显示题目的那一行（Esc取消）"), marked);
}

void ConsoleWindow::MarkGiveUpArea() {
    const auto marked = [this](GameArea area, const common::Picture& shown) {
        // The button as it showed is what the automatic reading looks for.
        std::string error;
        makeFolder(customFolder_);
        const std::vector<std::uint8_t> bytes = common::writeBmp(shown);
        if (!common::replaceFile(customGiveUpPicture(), bytes, common::FileAccess::Shared, &error)) {
            platform::reportError("Pictaro: the give-up picture cannot be saved: " + error);
            showMessage(QStringLiteral("放弃按钮图片无法保存，请检查目录 %1").arg(QString::fromStdString(customFolder_.string())));
            return;
        }
        custom_.giveUpArea = area;
        showMessage(QStringLiteral("放弃按钮区域已标记：%1").arg(areaText(area)));
        storeSetting(common::Settings::kCustomGiveUpArea, question_reading::GameAreaText(area));
    };
    openMarking(QStringLiteral("放弃按钮显示时，拖动鼠标框住它（Esc取消）"), marked);
}

void ConsoleWindow::BuildDictionaryClick() {
    if (dictionaryWorkRuns_) return showMessage(kDictionaryBusy);
    const platform::WindowHandle game = boundGameWindow(kBuildNeedsId);
    if (!game) return;
    if (!custom_.questionArea) return showMessage(kNeedsQuestionArea);
    const std::optional<plugin::ColourDescription> colours = plugin::ColourDescription::parse(custom_.textColours);
    if (!colours) return showMessage(kNeedsQuestionArea);
    const DictionaryBrowser browser = dictionaryBrowserFor(game);
    if (browser.program.empty()) return showMessage(browser.refusal);
    // Chromium starts as root only without its sandbox; the player is told so, and the log.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot)
        platform::reportError("Pictaro: running as root: the browser " + browser.program +
                              " draws the dictionary's pages without its sandbox");

    question_reading::BrowserDictionaryRequest request;
    request.browserProgram = browser.program;
    request.family = custom_.fontFamily;
    request.pixelSize = custom_.fontSize;
    request.colours = *colours;
    // The sheet shows the characters as the game's line does, so that their edges are drawn alike.
    if (const auto field = question_reading::FieldColourOf(custom_.textColours)) request.sheetColours.background = *field;
    if (custom_.ink) request.sheetColours.text = *custom_.ink;
    dictionaryWorkRuns_ = true;
    showMessage(QStringLiteral("正在生成字库（%1 %2px），约需一分钟，请稍候…")
                    .arg(QString::fromStdString(custom_.fontFamily))
                    .arg(custom_.fontSize) +
                (asRoot ? QStringLiteral("\r\n") + kBrowserWithoutSandbox : QString()));
    makeFolder(customFolder_);
    const std::string path = customDictionary();
    dictionaryWork_.start([this, request, path](const platform::Worker& worker) {
        std::string error;
        // Whatever happens, the answer comes back: the next 生成字库 or 学字 waits for it.
        try {
            error = question_reading::saveBrowserDictionary(request, path, &worker.cancelled());
        } catch (const std::exception& thrown) {
            error = thrown.what();
        }
        worker.post([this, error = std::move(error)] {
            dictionaryWorkRuns_ = false;
            if (!error.empty()) {
                platform::reportError("Pictaro: the dictionary cannot be built: " + error);
                showMessage(QStringLiteral("字库生成失败，可改用[学字]\r\n%1").arg(QString::fromStdString(error)));
                return;
            }
            LoadEditionDictionary();
            showMessage(QStringLiteral("字库已生成：%1 %2px").arg(QString::fromStdString(custom_.fontFamily)).arg(custom_.fontSize));
        });
    });
}

void ConsoleWindow::LearnWordClick() {
    if (dictionaryWorkRuns_) return showMessage(kDictionaryBusy);
    if (!boundGameWindow(kLearnNeedsId)) return;
    if (!custom_.questionArea) return showMessage(kNeedsQuestionArea);
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("学字对话框"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("学字"));
    dialog->setLabelText(QStringLiteral("题目区域现在显示的词（不含前缀）："));
    dialog->setInputMode(QInputDialog::TextInput);
    connect(dialog, &QInputDialog::textValueSelected, this, &ConsoleWindow::LearnWord);
    dialog->open();
}

void ConsoleWindow::LearnWord(const QString& word) {
    if (dictionaryWorkRuns_) return showMessage(kDictionaryBusy);
    const platform::WindowHandle game = boundGameWindow(kLearnNeedsId);
    if (!game) return;
    if (!custom_.questionArea) return showMessage(kNeedsQuestionArea);
    const std::string typed = common::utf8ToCp936(word.trimmed().toStdString());
    if (typed.empty()) return;
    const std::optional<plugin::ColourDescription> colours = plugin::ColourDescription::parse(custom_.textColours);
    if (!colours) return showMessage(kNeedsQuestionArea);

    dictionaryWorkRuns_ = true;
    makeFolder(customFolder_);
    const GameArea area = *custom_.questionArea;
    // The line shows the game's prefix before the word.
    const std::string text = custom_.prefix + typed;
    const std::string path = customDictionary();
    dictionaryWork_.run(
        [game, area, colours = *colours, text, path]() {
            LearnOutcome outcome;
            // Whatever happens, the answer comes back: the next 生成字库 or 学字 waits for it.
            try {
                outcome = learnFromGame(game, area, colours, text, path);
            } catch (const std::exception& thrown) {
                outcome.report.reset();
                outcome.error = thrown.what();
            }
            return outcome;
        },
        [this, word](const LearnOutcome& outcome) {
            dictionaryWorkRuns_ = false;
            if (!outcome.report) {
                platform::reportError("Pictaro: learning \"" + word.toStdString() + "\" failed: " + outcome.error);
                showMessage(QStringLiteral("学字失败：题目区域显示的字与“%1”对不上\r\n%2")
                                .arg(word, QString::fromStdString(outcome.error)));
                return;
            }
            LoadEditionDictionary();
            showMessage(QStringLiteral("学字成功：“%1” 新增%2字，更新%3字")
                            .arg(word)
                            .arg(outcome.report->added)
                            .arg(outcome.report->replaced));
        });
}

}  // namespace console
