#pragma once
// Lines and rectangle outlines drawn with an inverting pen on the frozen screen: every pixel the
// pen passes is inverted, so drawing the same figure twice restores the picture. Pixels outside
// the image are skipped.
#include <QImage>
#include <QPoint>

namespace drawtool {

// The straight horizontal or vertical line from a to b, b itself excluded (the pen stops
// before its end point).
void invertLine(QImage& image, QPoint a, QPoint b);

// The outline of the rectangle with corners a and b, the right and bottom edges excluded
// (corners taken in any order); each outline pixel is inverted once.
void invertRectangle(QImage& image, QPoint a, QPoint b);

}  // namespace drawtool
