#pragma once
// Picture loading and preparation: the threshold, the outline (镂空) and the thinning (细化).
#include <array>

#include "common/picture.h"
#include "drawtool/state/drawtool_state.h"

namespace drawtool {

// Reads the file of state.picturePath into picture (.bmp / .jpg by suffix). Nothing happens for an
// empty path. A bad BMP, and a folder where the picture file should be, throw common::Error; a
// JPEG failure and other suffixes only log.
void LoadPicture(DrawToolState& state, common::Picture& picture);

// What F4 draws: the file of state.picturePath as it is at the press, hollowed (chk1) on its own
// colours and, with 细化 (chk2), prepared as PreparePicture does. Empty for an empty path; throws
// as LoadPicture does.
common::Picture PictureForDrawing(DrawToolState& state);

// Dark when the luminance is not above the slider threshold.
bool IsDark(const DrawToolState& state, common::Colour colour);

// Binarises in place, then hollows (chk1) and thins (chk2); returns the same picture.
common::Picture& PreparePicture(DrawToolState& state, common::Picture& picture);

// Whitens every dark pixel whose 3x3 block is all dark (marked pixels count as dark).
void HollowOut(const DrawToolState& state, common::Picture& picture);
bool IsInterior(const DrawToolState& state, const common::Picture& picture, int x, int y);

// Zhang-Suen thinning of the black (and marked) pixels, in place.
common::Picture& ThinLines(common::Picture& picture);
// p[1] .. p[9] are P1 .. P9 (1 foreground, 0 background); p[0] is unused.
bool MayDelete(const std::array<int, 10>& p, bool firstSubPass);

}  // namespace drawtool
