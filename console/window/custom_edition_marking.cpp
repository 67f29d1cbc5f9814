// Marking the 自定义 edition's areas over the bound game window: the question line, whose colours
// the readings look for, and the give-up button, kept as the picture the automatic reading looks
// for.
#include "console/window/console_custom_edition.h"

#include <vector>

#include "common/bmp.h"
#include "common/replace_file.h"
#include "console/question_reading/plugin_calls.h"
#include "console/window/area_marking.h"
#include "console/window/console_window.h"
#include "platform/errors.h"

namespace console {
namespace {

using question_reading::GameArea;

inline const QString kMarkNeedsId = QStringLiteral("标记区域须先获取游戏ID\r\n拖动+字到游戏窗口即可获取ID");

// Used for the messages to the player; the settings take question_reading::GameAreaText instead.
// Corners (10, 20) and (110, 50) read "(10,20)-(110,50)".
QString areaText(GameArea area) {
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(area.x1).arg(area.y1).arg(area.x2).arg(area.y2);
}

}  // namespace

// Both marking actions come through here, with their work in marked. No area changes before marked
// is called, and the callbacks capture this, so the panel must still exist at that moment.
void CustomEditionPanel::openMarking(const QString& hint,
                                std::function<void(question_reading::GameArea, const common::Picture&)> marked) {
    // While a marking is open a further request is dropped without a message, so the open one
    // keeps its hint and its callback.
    if (marking_) return;
    const platform::WindowHandle game = boundGameWindow(kMarkNeedsId);
    if (!game) return;
    QString why;
    // marked is moved from here and must not be used below. A null result means that no marking
    // opened, and why is what the player is shown.
    marking_ = AreaMarking::open(game, hint, std::move(marked), &why);
    if (!marking_) console_.showMessage(why);
}

void CustomEditionPanel::MarkQuestionArea() {
    const auto marked = [this](GameArea area, const common::Picture& shown) {
        custom_.questionArea = area;
        const question_reading::LineColours colours = question_reading::LineColoursOf(shown);
        custom_.textColours = colours.textColours;
        // custom_ holds the ink parsed, while the setting below keeps its text, so both have to be
        // set from the same colours.
        custom_.ink = question_reading::ParseColour(colours.ink);
        console_.showMessage(QStringLiteral("题目区域已标记：%1").arg(areaText(area)));
        storeSetting(common::Settings::kCustomQuestionArea, question_reading::GameAreaText(area));
        storeSetting(common::Settings::kCustomTextColours, custom_.textColours);
        storeSetting(common::Settings::kCustomInkColour, colours.ink);
    };
    openMarking(QStringLiteral("拖动鼠标框出显示题目的那一行（Esc取消）"), marked);
}

void CustomEditionPanel::MarkGiveUpArea() {
    const auto marked = [this](GameArea area, const common::Picture& shown) {
        // The button as it showed is what the automatic reading looks for.
        std::string error;
        makeFolder();
        const std::vector<std::uint8_t> bytes = common::writeBmp(shown);
        // A failed write returns before the area is touched, so the old area and its setting stay.
        // Setting the area first could leave it beside a picture from an earlier marking.
        if (!common::replaceFile(giveUpPicture(), bytes, common::FileAccess::Shared, &error)) {
            platform::reportError("Pictaro: the give-up picture cannot be saved: " + error);
            console_.showMessage(QStringLiteral("放弃按钮图片无法保存，请检查目录 %1").arg(QString::fromStdString(customFolder_.string())));
            return;
        }
        custom_.giveUpArea = area;
        console_.showMessage(QStringLiteral("放弃按钮区域已标记：%1").arg(areaText(area)));
        storeSetting(common::Settings::kCustomGiveUpArea, question_reading::GameAreaText(area));
    };
    openMarking(QStringLiteral("放弃按钮显示时，拖动鼠标框住它（Esc取消）"), marked);
}

}  // namespace console
