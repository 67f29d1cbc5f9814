// The 自定义 edition's menu, its choice, its settings and its files; the marking and the
// dictionary have files of their own.
#include "console/window/console_custom_edition.h"

#include <QAction>
#include <QMenu>

#include "console/question_reading/plugin_calls.h"
#include "console/window/console_question_reading.h"
#include "console/window/console_window.h"
#include "platform/errors.h"
#include "platform/windows.h"

namespace console {

// Reads the stored areas and folder first, then builds and connects the menu; the stored choice
// comes last, because it checks an item that must exist by then.
CustomEditionPanel::CustomEditionPanel(ConsoleWindow& console, RecognitionPanel& recognition)
    : console_(console),
      recognition_(recognition),
      custom_(question_reading::CustomEditionFrom(console.settings())),
      customFolder_(question_reading::CustomEditionFolder(console.settings(), console.boardFolder())) {
    识题菜单 = new QMenu(&console);
    识题菜单->setObjectName(QStringLiteral("识题菜单"));
    // The window is each action's parent and deletes it; addAction only lists the action in the
    // menu and takes no ownership.
    auto item = [this, &console](const QString& caption, const char* name) {
        auto* action = new QAction(caption, &console);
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

    connect(&recognition, &RecognitionPanel::menuRequested, this, [this](const QPoint& at) { 识题菜单->popup(at); });
    // triggered follows a pick by the player and carries the item's new check state, so chosen()
    // already gives the new answer inside the slot.
    connect(自定义版菜单项, &QAction::triggered, this, &CustomEditionPanel::ChooseCustomEdition);
    connect(&recognition, &RecognitionPanel::fixedEditionClicked, this, &CustomEditionPanel::ChooseFixedEdition);
    connect(标记题目区域菜单项, &QAction::triggered, this, &CustomEditionPanel::MarkQuestionArea);
    connect(标记放弃区域菜单项, &QAction::triggered, this, &CustomEditionPanel::MarkGiveUpArea);
    connect(生成字库菜单项, &QAction::triggered, this, &CustomEditionPanel::BuildDictionaryClick);
    connect(学字菜单项, &QAction::triggered, this, &CustomEditionPanel::LearnWordClick);

    // The player who chose it last time reads the browser game again without choosing.
    if (common::parseYesNo(console.settings().value(common::Settings::kCustomEdition).value_or("")).value_or(false)) {
        // setChecked does not emit triggered, so ChooseCustomEdition stays out of it: nothing is
        // stored again, no message shows and no dictionary is loaded here.
        自定义版菜单项->setChecked(true);
        recognition.uncheckEditionRadios();
    }
}

CustomEditionPanel::~CustomEditionPanel() = default;

void CustomEditionPanel::closeMarking() { delete marking_.data(); }

void CustomEditionPanel::stopDictionaryWork() {
    dictionaryWork_.cancel();
    dictionaryWork_.close();
}

// False as well while the menu item is still null.
bool CustomEditionPanel::chosen() const { return 自定义版菜单项 && 自定义版菜单项->isChecked(); }

// The folder is part of the answer because the component looks for a bare file name in its data
// folder, not in this one.
std::string CustomEditionPanel::giveUpPicture() const {
    return (customFolder_ / question_reading::kCustomGiveUpPicture).string();
}

std::string CustomEditionPanel::dictionary() const {
    return (customFolder_ / question_reading::kCustomDictionaryFile).string();
}

// With the error code, a path that cannot be examined counts as absent instead of throwing, and
// LoadEditionDictionary then takes the standard dictionary.
bool CustomEditionPanel::dictionaryExists() const {
    std::error_code error;
    return std::filesystem::exists(dictionary(), error);
}

void CustomEditionPanel::makeFolder() const {
    std::error_code ignored;  // a folder that cannot be made fails the write that follows, which tells
    std::filesystem::create_directories(customFolder_, ignored);
}

// A failed store does not undo the choice for this run; the reason goes to the error report, and
// the player's notice is added below the message already showing.
void CustomEditionPanel::storeSetting(std::string_view key, const std::string& value) {
    std::string why;
    if (console_.settings().store(key, value, &why)) return;
    platform::reportError("Pictaro: the setting " + std::string(key) + " cannot be kept: " + why);
    console_.showMessage(console_.message() + QStringLiteral("\r\n（设置无法保存，下次启动须重新设置）"));
}

void CustomEditionPanel::ChooseCustomEdition(bool chosen) {
    if (!chosen) {
        // Unchecking the item goes back to the edition the player had before: 网版.
        recognition_.chooseWebEdition();
        ChooseFixedEdition();
        return;
    }
    recognition_.uncheckEditionRadios();
    storeSetting(common::Settings::kCustomEdition, "yes");
    LoadEditionDictionary();
    if (!custom_.questionArea)
        console_.showMessage(QStringLiteral("已选自定义版：获取游戏ID后，右键识题框标记题目区域和放弃按钮区域"));
    else
        console_.showMessage(QStringLiteral("已选自定义版"));
}

void CustomEditionPanel::ChooseFixedEdition() {
    if (!chosen()) return;
    // Unchecked before the load, because LoadEditionDictionary asks chosen() which file to take.
    自定义版菜单项->setChecked(false);
    storeSetting(common::Settings::kCustomEdition, "no");
    LoadEditionDictionary();
}

// The edition's own dictionary needs both the choice and the file: chosen but with no file built
// yet, the objects go on reading with "kestDMtext.txt" of the data folder.
void CustomEditionPanel::LoadEditionDictionary() {
    std::string file = question_reading::kDictionaryFile;
    if (chosen() && dictionaryExists()) file = dictionary();
    recognition_.loadReadingDictionary(file);
}

platform::WindowHandle CustomEditionPanel::boundGameWindow(const QString& needsIdMessage) {
    const std::int64_t id = question_reading::GameIdFromText(console_.gameId().toStdString());
    const auto window = static_cast<platform::WindowHandle>(id);
    // Text such as "识题ID" or "-5" reads as 0 and is refused before the desktop is asked; a
    // positive number must also name a window that exists now, since the game may have closed
    // after its ID was entered. Callers take 0 as no window, with the message already shown.
    if (id <= 0 || !platform::isWindow(window)) {
        console_.showMessage(needsIdMessage);
        return 0;
    }
    return window;
}

}  // namespace console
