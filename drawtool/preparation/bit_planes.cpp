#include "drawtool/preparation/bit_planes.h"

namespace drawtool {

void hollowPlane(Plane& plane, Picture& picture) {
    const int words = plane.words;
    // Horizontal 3-AND of one row (with its padding words at [-1] and [words]).
    auto horizontal = [words](const std::uint64_t* r, std::uint64_t* out) {
        for (int j = 0; j < words; ++j) {
            const std::uint64_t c = r[j];
            out[j] = c & ((c << 1) | (r[j - 1] >> 63)) & ((c >> 1) | (r[j + 1] << 63));
        }
    };
    // Horizontal ANDs of the rows above, at and below the current one, each taken before its row
    // loses any pixel; index j + 1 holds word j.
    std::vector<std::uint64_t> hAbove(plane.stride, 0), hHere(plane.stride, 0), hBelow(plane.stride, 0);
    horizontal(plane.row(0), hHere.data() + 1);
    for (int y = 0; y < plane.height; ++y) {
        if (y + 1 < plane.height) {
            horizontal(plane.row(y + 1), hBelow.data() + 1);
        } else {
            std::fill(hBelow.begin(), hBelow.end(), 0);
        }
        std::uint64_t* r = plane.row(y);
        for (int j = 0; j < words; ++j) {
            const std::uint64_t interior = hAbove[j + 1] & hHere[j + 1] & hBelow[j + 1];
            if (interior) {
                r[j] &= ~interior;
                whiten(picture, plane, plane.index(y, j), interior);
            }
        }
        std::swap(hAbove, hHere);
        std::swap(hHere, hBelow);
    }
}

}  // namespace drawtool
