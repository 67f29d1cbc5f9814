#pragma once
// Where a picture lands in the board: fitted to the board, scaled by the zoom factor (twice, as
// the console always has), centred. Real-to-integer steps truncate toward zero after rounding
// each product and quotient to a double.
#include <cstdint>

namespace console {

struct BoardLayout {
    // The scaled picture's size; it may exceed the board after zooming in (it is then cut at the
    // right and bottom edges).
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Where its top-left corner goes; also the width of each cleared margin (0: none cleared).
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    friend bool operator==(const BoardLayout&, const BoardLayout&) = default;
};

// pictureWidth/Height 0 for no picture; zoom 0 before any picture was chosen.
BoardLayout layoutInBoard(int pictureWidth, int pictureHeight, int boardWidth, int boardHeight, double zoom);

}  // namespace console
