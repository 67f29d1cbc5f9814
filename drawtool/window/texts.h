#pragma once
// The drawing tool's own texts: captions, status texts and the boxes of the help menu.
#include <QString>

#include "common/program_seams.h"
#include "drawtool/state/hotkey_settings.h"

namespace drawtool::texts {

inline const QString kCaption = QString::fromUtf8(common::seams::kDrawingToolTitle);
inline const QString kQuestionPrefix = QString::fromUtf8(common::seams::kQuestionTitlePrefix);
inline const QString kOpenFilter = QStringLiteral("jpg（*.jpg）|*.jpg|位图文件（*.bmp）|*.bmp|所有文件（*.*）|*.*");
inline const QString kQuestionFile = QString::fromUtf8(common::seams::kQuestionFile);
inline const QString kNotesFile = QStringLiteral("更新说明.txt");
// "打开帮助说明" on a desktop whose handler cannot open the notes: our own window shows them.
inline const QString kNotesTitle = QStringLiteral("更新说明");
inline const QString kNotesShownStatus = QStringLiteral("显示：帮助说明");
inline const QString kNotesMissingStatus = QStringLiteral("找不到帮助说明：更新说明.txt");
// F4 while no picture is loaded: the status bar's word instead of a silent key.
inline const QString kNoPictureStatus = QStringLiteral("没有图片：请先打开图片或转入图片！~");
// 启动游戏 while this window holds a console: that one comes forward instead of another.
inline const QString kConsoleRunsStatus = QStringLiteral("游戏控制台已在本窗口中运行");
inline const QString kConsoleStartingStatus = QStringLiteral("游戏控制台正在启动，请稍候");
inline const QString kVersion = QStringLiteral("15.04.04");

// The help box of N10: every hotkey under the key the settings give it, lines joined by CR LF,
// the last one empty.
QString hotkeyHelp(const HotKeySetup& hotkeys);
// The About box of N14.
QString about();

}  // namespace drawtool::texts
