/*
 * Builds the two pointer images pixel by pixel, the hand from a text drawing and the plus sign
 * from arithmetic on its hot spot. Both start fully transparent and receive only opaque black or
 * white pixels. The cursor functions convert the image to a pixmap and attach the header's hot
 * spot. Images are built anew on each call, and the cursors need a running QGuiApplication because
 * QPixmap does.
 */
#include "console/window/pointer_images.h"

#include <QPixmap>
#include <array>

namespace console {
namespace {

// Rows of 32 cells: 'X' black, '.' white, ' ' transparent.
using Drawing = std::array<const char*, 32>;

// The fingertip is at columns 6 and 7 of row 0, so kHandHotSpot must move with the drawing.
constexpr Drawing kHand = {
    "      XX                        ",
    "     X..X                       ",
    "     X..X                       ",
    "     X..X                       ",
    "     X..X                       ",
    "     X..XXX                     ",
    "     X..X..XXX                  ",
    "     X..X..X..XX                ",
    "  XX X..X..X..X.X               ",
    " X..XX........X..X              ",
    " X...X...........X              ",
    "  X..............X              ",
    "  X..............X              ",
    "   X.............X              ",
    "   X............X               ",
    "    X...........X               ",
    "    X..........X                ",
    "     X.........X                ",
    "     X.........X                ",
    "     XXXXXXXXXXX                ",
    "", "", "", "", "", "", "", "", "", "", "", "",
};

// A row ends at its terminating zero and the rest stays transparent, so the empty strings are
// blank rows. All 32 entries must be present: a missing one would be a null pointer and be
// dereferenced.
QImage fromDrawing(const Drawing& drawing) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        const char* row = drawing[y];
        for (int x = 0; x < 32 && row[x]; ++x) {
            if (row[x] == 'X') image.setPixel(x, y, 0xFF000000u);
            if (row[x] == '.') image.setPixel(x, y, 0xFFFFFFFFu);
        }
    }
    return image;
}

}  // namespace

QImage plusSignImage() {
    // A black cross through the hot spot with a white rim, so it shows on any background.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    auto onCross = [](int x, int y) {
        return (x == kPlusSignHotSpot.x() && y >= 4 && y <= 28) || (y == kPlusSignHotSpot.y() && x >= 3 && x <= 27);
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (onCross(x, y)) {
                image.setPixel(x, y, 0xFF000000u);
                continue;
            }
            bool nextToCross = false;
            // Neighbours may lie outside the image, which is harmless because onCross only
            // compares coordinates.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) nextToCross = nextToCross || onCross(x + dx, y + dy);
            if (nextToCross) image.setPixel(x, y, 0xFFFFFFFFu);
        }
    return image;
}

QImage handImage() { return fromDrawing(kHand); }

QCursor plusSignCursor() { return QCursor(QPixmap::fromImage(plusSignImage()), kPlusSignHotSpot.x(), kPlusSignHotSpot.y()); }

QCursor handCursor() { return QCursor(QPixmap::fromImage(handImage()), kHandHotSpot.x(), kHandHotSpot.y()); }

}  // namespace console
