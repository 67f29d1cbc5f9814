#pragma once
// The question word as a picture: what the hidden field Edit1 shows, black on its white
// background, left-aligned, cut off at the field's edge.
#include <QFont>
#include <QString>

#include "common/picture.h"

namespace drawtool {

// "楷体" where installed, else a Kai-style CJK font of the desktop, else the default family.
QString questionFontFamily();
// 84-pixel bold in that family.
QFont questionFont();

common::Picture renderQuestionWord(const QString& word, const QFont& font, int width, int height);

}  // namespace drawtool
