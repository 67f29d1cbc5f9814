/*
 * Scales a picture and puts it on the board with plain pixel loops. drawIntoBoard takes size and
 * offsets from layoutInBoard, has stretchedPart build the visible part in backBoard, clears the
 * margins with fillRectangle and pastes with copyOnto. The zoomed size stays 64-bit until it is
 * clipped, since it can exceed an int.
 */
#include "console/board/board_pictures.h"

#include <algorithm>

namespace console {

common::Picture stretchedPart(const common::Picture& picture, std::int64_t width, std::int64_t height,
                              int limitWidth, int limitHeight) {
    // The clamp brings a possibly huge zoomed size into int range before the cast. A part that is
    // not empty also implies a width and height above 0, so span never divides by zero.
    const int partWidth = static_cast<int>(std::clamp<std::int64_t>(width, 0, std::max(limitWidth, 0)));
    const int partHeight = static_cast<int>(std::clamp<std::int64_t>(height, 0, std::max(limitHeight, 0)));
    common::Picture part;
    if (partWidth == 0 || partHeight == 0 || picture.empty()) {
        part.reset(partWidth, partHeight);
        return part;
    }
    part.reset(partWidth, partHeight);
    const std::int64_t pw = picture.width(), ph = picture.height();
    // The source span [first, end) behind each target column and row.
    auto span = [](std::int64_t target, std::int64_t sourceSize, std::int64_t targetSize) {
        // Shrinking 10 pixels to 4, target 1 covers source pixels 2 to 4. Enlarging 2 to 5, the
        // targets read 0, 0, 0, 1, 1, because first + 1 keeps each span at least one pixel long.
        std::int64_t first = target * sourceSize / targetSize;
        std::int64_t end = std::max(first + 1, (target + 1) * sourceSize / targetSize);
        return std::pair{first, std::min(end, sourceSize)};
    };
    for (int y = 0; y < partHeight; ++y) {
        // Takes the full stretched height, not partHeight, so that the part is a crop of the
        // stretch and not a smaller stretch.
        auto [y0, y1] = span(y, ph, height);
        common::Colour* out = part.row(y);
        for (int x = 0; x < partWidth; ++x) {
            auto [x0, x1] = span(x, pw, width);
            // All 24 bits set is the neutral start for the AND; a single black source pixel makes
            // the target pixel black.
            common::Colour value = 0xFFFFFF;
            for (std::int64_t sy = y0; sy < y1; ++sy) {
                const common::Colour* in = picture.row(static_cast<int>(sy));
                for (std::int64_t sx = x0; sx < x1; ++sx) value &= in[sx];
            }
            out[x] = value;
        }
    }
    return part;
}

void fillRectangle(common::Picture& target, std::int64_t left, std::int64_t top, std::int64_t width,
                   std::int64_t height, common::Colour colour) {
    const std::int64_t x0 = std::max<std::int64_t>(left, 0), y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(left + width, target.width());
    const std::int64_t y1 = std::min<std::int64_t>(top + height, target.height());
    for (std::int64_t y = y0; y < y1; ++y)
        std::fill(target.row(static_cast<int>(y)) + x0, target.row(static_cast<int>(y)) + x1, colour);
}

void copyOnto(common::Picture& target, const common::Picture& source, int left, int top) {
    // With left = -3 the copy starts at target column 0, which takes source column 3.
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + source.width(), target.width());
    const int y1 = std::min(top + source.height(), target.height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) target.setPixel(x, y, source.pixel(x - left, y - top));
}

BoardLayout drawIntoBoard(common::Picture& board, common::Picture& backBoard, const common::Picture& picture,
                          double zoom) {
    const int W = board.width(), H = board.height();
    const BoardLayout layout = layoutInBoard(picture.width(), picture.height(), W, H, zoom);
    backBoard = stretchedPart(picture, layout.width, layout.height, W, H);
    // An odd remainder leaves one column alone: board 101 and picture 50 give offset 25, so the
    // picture covers 25 to 74, the right strip starts at 76 and column 75 keeps its old pixels.
    if (layout.offsetX >= 1) {
        fillRectangle(board, 0, 0, layout.offsetX, H, kBoardBackground);
        fillRectangle(board, W - layout.offsetX, 0, layout.offsetX, H, kBoardBackground);
    }
    if (layout.offsetY >= 1) {
        fillRectangle(board, 0, 0, W, layout.offsetY, kBoardBackground);
        fillRectangle(board, 0, H - layout.offsetY, W, layout.offsetY, kBoardBackground);
    }
    copyOnto(board, backBoard, layout.offsetX, layout.offsetY);
    return layout;
}

}  // namespace console
