#pragma once
// Pictures (0x00BBGGRR) to and from Qt images: the frozen screens the programs show, and what
// the clipboard hands over.
#include <QImage>

#include "common/picture.h"

namespace platform::qt {

QImage toImage(const common::Picture& picture);  // Format_RGB32
common::Picture toPicture(const QImage& image);

}  // namespace platform::qt
