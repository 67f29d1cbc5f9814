#pragma once
// The board's picture work: the stretch into the back board, the cleared margins and the copy
// onto the board, on flat pictures.
#include <cstdint>

#include "common/picture.h"
#include "console/board/board_layout.h"

namespace console {

// The board's background, used for the cleared margins: white, as the drawing tool reads it.
inline constexpr common::Colour kBoardBackground = common::kWhite;

// The top-left part, at most limitWidth x limitHeight, of picture stretched to width x height.
// Shrinking keeps dark lines: each target pixel is the AND of the source pixels it stands for,
// as a black-on-white stretch does; enlarging repeats pixels.
common::Picture stretchedPart(const common::Picture& picture, std::int64_t width, std::int64_t height,
                              int limitWidth, int limitHeight);

// Fills the rectangle, clipped to the picture.
void fillRectangle(common::Picture& target, std::int64_t left, std::int64_t top, std::int64_t width,
                   std::int64_t height, common::Colour colour);

// Puts source with its top-left corner at (left, top) of target; what lies outside is cut off.
void copyOnto(common::Picture& target, const common::Picture& source, int left, int top);

// DrawIntoBoard on pictures: lays picture out in board with zoom, clears the margins and copies
// the scaled picture on. Parts of the board that are neither cleared nor covered keep what
// they showed. backBoard receives the part of the scaled picture that can reach the board.
BoardLayout drawIntoBoard(common::Picture& board, common::Picture& backBoard, const common::Picture& picture,
                          double zoom);

}  // namespace console
