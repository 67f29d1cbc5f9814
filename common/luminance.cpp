#include "common/luminance.h"

namespace common {

int luminance(Colour c) {
    const int r = static_cast<int>(c & 0xFF);
    const int g = static_cast<int>((c >> 8) & 0xFF);
    const int b = static_cast<int>((c >> 16) & 0xFF);
    // L = (299 R + 587 G + 114 B) / 1000, to the nearest integer and an exact half to the even one.
    const int scaled = 299 * r + 587 * g + 114 * b;
    int whole = scaled / 1000;
    const int rest = scaled % 1000;
    if (rest > 500 || (rest == 500 && (whole & 1) != 0)) ++whole;
    return whole;
}

}  // namespace common
