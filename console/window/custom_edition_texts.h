#pragma once
// What the console tells the player of the 自定义 edition in more than one place.
#include <QString>

namespace console {

inline const QString kNeedsDictionary =
    QStringLiteral("自定义版还没有字库\r\n右键识题框，选择[生成字库]或[学字]");
inline const QString kNeedsQuestionArea = QStringLiteral("自定义版须先标记题目区域\r\n右键识题框，选择[标记题目区域]");

}  // namespace console
