/*
 * Chooses a font family from those installed and paints one word with it into an off-screen image,
 * which is handed back as a picture.
 */
#include "drawtool/window/question_picture.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include "platform/qt/picture_image.h"

namespace drawtool {

QString questionFontFamily() {
    const QStringList families = QFontDatabase::families();
    for (const QString& wanted : {QStringLiteral("楷体"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN")})
        if (families.contains(wanted)) return wanted;
    // Reached when none of the exact names is installed: the first family in the database's order
    // with "Kai" in its name, in any letter case, wins, so "TW-Kai" would match.
    for (const QString& family : families)
        if (family.contains(QStringLiteral("Kai"), Qt::CaseInsensitive)) return family;
    return QFont().family();
}

QFont questionFont() {
    QFont font(questionFontFamily());
    font.setPixelSize(84);
    font.setBold(true);
    return font;
}

common::Picture renderQuestionWord(const QString& word, const QFont& font, int width, int height) {
    // A size without area gives an empty picture, because a painter cannot draw on a null image.
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The field's text starts one pixel inside its client area, at the top.
    painter.drawText(QRect(1, 0, width - 1, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, word);
    painter.end();
    return platform::qt::toPicture(image);
}

}  // namespace drawtool
