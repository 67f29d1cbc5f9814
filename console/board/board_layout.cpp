/*
 * Works out a picture's size and place in the board by plain arithmetic: layoutInBoard zooms,
 * shrinks to fit, zooms again, then takes the margins from the room left over.
 */
#include "console/board/board_layout.h"

#include <cmath>

namespace console {
namespace {

// Endless zooming in grows the numbers without bound; they stay far inside 64 bits, where
// only the board's own part of the picture is ever drawn.
constexpr double kLargest = 1e15;

// Both tests are negated so that a NaN takes the lower bound; casting it to an integer would be
// undefined.
std::int64_t truncated(double value) {
    if (!(value > -kLargest)) return static_cast<std::int64_t>(-kLargest);
    if (!(value < kLargest)) return static_cast<std::int64_t>(kLargest);
    return static_cast<std::int64_t>(std::trunc(value));
}

std::int32_t margin(std::int64_t board, std::int64_t picture) {
    if (picture >= board) return 0;
    std::int64_t m = truncated(static_cast<double>(board - picture) / 2.0);
    return m >= 1 ? static_cast<std::int32_t>(m) : 0;
}

}  // namespace

// A 100 x 50 picture in a 100 x 100 board at zoom 2 becomes 200 x 100, is fitted to 100 x 50 and
// ends as 200 x 100 with no margins.
BoardLayout layoutInBoard(int pictureWidth, int pictureHeight, int boardWidth, int boardHeight, double zoom) {
    const auto W = static_cast<std::int64_t>(boardWidth);
    const auto H = static_cast<std::int64_t>(boardHeight);
    std::int64_t w = truncated(static_cast<double>(pictureWidth) * zoom);
    std::int64_t h = truncated(static_cast<double>(pictureHeight) * zoom);
    if (w > W) {
        h = truncated((static_cast<double>(W) / static_cast<double>(w)) * static_cast<double>(h));
        w = W;
    }
    // Tests the height that the width step may already have reduced; shrinking here only narrows
    // w, so both sides then fit.
    if (h > H) {
        w = truncated((static_cast<double>(H) / static_cast<double>(h)) * static_cast<double>(w));
        h = H;
    }
    w = truncated(static_cast<double>(w) * zoom);
    h = truncated(static_cast<double>(h) * zoom);
    BoardLayout layout;
    layout.width = w;
    layout.height = h;
    layout.offsetX = margin(W, w);
    layout.offsetY = margin(H, h);
    return layout;
}

}  // namespace console
