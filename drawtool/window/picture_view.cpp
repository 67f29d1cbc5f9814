/*
 * Converts a picture once when it is set, so that repaints only draw the finished image, unscaled
 * from the top-left corner.
 */
#include "drawtool/window/picture_view.h"

#include <QPainter>

#include "platform/qt/picture_image.h"

namespace drawtool {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::setPicture(const common::Picture& picture) {
    picture_ = picture;
    image_ = platform::qt::toImage(picture_);
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    // Null before the first setPicture.
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

}  // namespace drawtool
