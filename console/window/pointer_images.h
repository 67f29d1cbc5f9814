#pragma once
// The console's two built-in pointer images, 32 x 32: the plus sign (hot spot (15, 16)), shown
// in the capture box and used as the pointer while the player drags it onto the game, and the
// pointing hand (hot spot (6, 0)).
#include <QCursor>
#include <QImage>
#include <QPoint>

namespace console {

inline constexpr QPoint kPlusSignHotSpot{15, 16};
inline constexpr QPoint kHandHotSpot{6, 0};

QImage plusSignImage();
QImage handImage();
QCursor plusSignCursor();
QCursor handCursor();

}  // namespace console
