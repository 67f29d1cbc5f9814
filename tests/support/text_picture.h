#pragma once
// A picture drawn as text for tests: one text per row, one character a pixel, each character's
// colour given by ink (a function of the character).
#include <initializer_list>
#include <string>

#include "common/picture.h"

namespace testsupport {

template <typename Ink>
common::Picture textPicture(std::initializer_list<const char*> rows, Ink ink) {
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(std::string(*rows.begin()).size()) : 0;
    common::Picture picture(width, height);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, ink(row[x]));
        ++y;
    }
    return picture;
}

}  // namespace testsupport
