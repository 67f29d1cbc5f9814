#pragma once
// A picture halved by averaging 2 x 2 blocks: a photograph at the size of a game's sketch.
#include "common/picture.h"

namespace testsupport {

inline common::Picture Halved(const common::Picture& picture) {
    common::Picture half(picture.width() / 2, picture.height() / 2);
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) {
            unsigned sums[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const common::Colour c = picture.pixel(2 * x + dx, 2 * y + dy);
                    for (int k = 0; k < 3; ++k) sums[k] += (c >> (8 * k)) & 0xFF;
                }
            half.setPixel(x, y, ((sums[0] + 2) / 4) | (((sums[1] + 2) / 4) << 8) | (((sums[2] + 2) / 4) << 16));
        }
    return half;
}

}  // namespace testsupport
