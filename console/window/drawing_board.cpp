#include "console/window/drawing_board.h"

#include <QImage>
#include <QPainter>

namespace console {

DrawingBoard::DrawingBoard(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingBoard::paintEvent(QPaintEvent*) {
    if (picture_.empty()) return;
    // 0x00BBGGRR in memory order R, G, B, 0 on little-endian machines: RGBX8888.
    QImage image(reinterpret_cast<const uchar*>(picture_.data()), picture_.width(), picture_.height(),
                 picture_.width() * 4, QImage::Format_RGBX8888);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

}  // namespace console
