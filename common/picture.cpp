/*
 * Sizes and fills the pixel buffer; the constructor shares reset.
 */
#include "common/picture.h"

#include <stdexcept>

namespace common {

Picture::Picture(int width, int height) { reset(width, height); }

void Picture::reset(int width, int height) {
    // Checked before any member changes, so a refused size leaves the picture intact.
    if (width < 0 || height < 0) throw std::invalid_argument("negative picture size");
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height, kWhite);
}

}  // namespace common
