#pragma once
// Pictures for the colour tests drawn as text: one character a pixel, each a colour of kInks.
#include <initializer_list>
#include <string>

#include "common/picture.h"
#include "tests/support/text_picture.h"

namespace colourtest {

// Picture colours are 0x00BBGGRR.
constexpr common::Colour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF,
                         kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0x808080, kBrown = 0x204080;

inline common::Colour inkOf(char c) {
    switch (c) {
        case 'R': return kRed;
        case 'G': return kGreen;
        case 'B': return kBlue;
        case 'Y': return kYellow;
        case '#': return kBlack;
        case 'g': return kGrey;
        case 'n': return kBrown;
        default: return kWhite;
    }
}

inline common::Picture inkPicture(std::initializer_list<const char*> rows) {
    return testsupport::textPicture(rows, inkOf);
}

inline void fillRect(common::Picture& picture, int left, int top, int width, int height, common::Colour colour) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (picture.contains(x, y)) picture.setPixel(x, y, colour);
}

}  // namespace colourtest
