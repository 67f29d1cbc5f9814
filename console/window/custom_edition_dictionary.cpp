// The 自定义 edition's dictionary: built from the browser's own drawing of the page's font
// (生成字库), or learnt from the question line as the game shows it (学字). One at a time, off the
// window thread; the readings load it when it is done.
#include "console/window/console_custom_edition.h"

#include <QInputDialog>

#include <unistd.h>

#include "common/text936.h"
#include "console/plugin/builder/glyph_learning.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/glyph_dictionary.h"
#include "console/question_reading/browser_dictionary.h"
#include "console/question_reading/dictionary_browser.h"
#include "console/question_reading/plugin_calls.h"
#include "console/window/console_window.h"
#include "console/window/custom_edition_texts.h"
#include "platform/errors.h"
#include "platform/window_pixels.h"

namespace console {
namespace {

using question_reading::GameArea;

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

void CustomEditionPanel::BuildDictionaryClick() {
    if (dictionaryWorkRuns_) return console_.showMessage(kDictionaryBusy);
    const platform::WindowHandle game = boundGameWindow(kBuildNeedsId);
    if (!game) return;
    if (!custom_.questionArea) return console_.showMessage(kNeedsQuestionArea);
    const std::optional<plugin::ColourDescription> colours = plugin::ColourDescription::parse(custom_.textColours);
    if (!colours) return console_.showMessage(kNeedsQuestionArea);
    const DictionaryBrowser browser = dictionaryBrowserFor(game);
    if (browser.program.empty()) return console_.showMessage(browser.refusal);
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
    console_.showMessage(QStringLiteral("正在生成字库（%1 %2px），约需一分钟，请稍候…")
                    .arg(QString::fromStdString(custom_.fontFamily))
                    .arg(custom_.fontSize) +
                (asRoot ? QStringLiteral("\r\n") + kBrowserWithoutSandbox : QString()));
    makeFolder();
    const std::string path = dictionary();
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
                console_.showMessage(QStringLiteral("字库生成失败，可改用[学字]\r\n%1").arg(QString::fromStdString(error)));
                return;
            }
            LoadEditionDictionary();
            console_.showMessage(QStringLiteral("字库已生成：%1 %2px").arg(QString::fromStdString(custom_.fontFamily)).arg(custom_.fontSize));
        });
    });
}

void CustomEditionPanel::LearnWordClick() {
    if (dictionaryWorkRuns_) return console_.showMessage(kDictionaryBusy);
    if (!boundGameWindow(kLearnNeedsId)) return;
    if (!custom_.questionArea) return console_.showMessage(kNeedsQuestionArea);
    auto* dialog = new QInputDialog(&console_);
    dialog->setObjectName(QStringLiteral("学字对话框"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("学字"));
    dialog->setLabelText(QStringLiteral("题目区域现在显示的词（不含前缀）："));
    dialog->setInputMode(QInputDialog::TextInput);
    connect(dialog, &QInputDialog::textValueSelected, this, &CustomEditionPanel::LearnWord);
    dialog->open();
}

void CustomEditionPanel::LearnWord(const QString& word) {
    if (dictionaryWorkRuns_) return console_.showMessage(kDictionaryBusy);
    const platform::WindowHandle game = boundGameWindow(kLearnNeedsId);
    if (!game) return;
    if (!custom_.questionArea) return console_.showMessage(kNeedsQuestionArea);
    const std::string typed = common::utf8ToCp936(word.trimmed().toStdString());
    if (typed.empty()) return;
    const std::optional<plugin::ColourDescription> colours = plugin::ColourDescription::parse(custom_.textColours);
    if (!colours) return console_.showMessage(kNeedsQuestionArea);

    dictionaryWorkRuns_ = true;
    makeFolder();
    const GameArea area = *custom_.questionArea;
    // The line shows the game's prefix before the word.
    const std::string text = custom_.prefix + typed;
    const std::string path = dictionary();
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
                console_.showMessage(QStringLiteral("学字失败：题目区域显示的字与“%1”对不上\r\n%2")
                                .arg(word, QString::fromStdString(outcome.error)));
                return;
            }
            LoadEditionDictionary();
            console_.showMessage(QStringLiteral("学字成功：“%1” 新增%2字，更新%3字")
                            .arg(word)
                            .arg(outcome.report->added)
                            .arg(outcome.report->replaced));
        });
}

}  // namespace console
