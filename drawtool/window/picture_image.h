#pragma once
// Pictures (0x00BBGGRR) to and from Qt images.
#include <QImage>

#include "common/picture.h"

namespace drawtool {

QImage toImage(const common::Picture& picture);  // Format_RGB32
common::Picture toPicture(const QImage& image);

}  // namespace drawtool
