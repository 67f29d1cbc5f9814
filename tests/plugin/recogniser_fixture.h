#pragma once
// What the recogniser's tests share: texts written in UTF-8 for reading, hand-made glyphs and
// question lines drawn with the default dictionary's font.
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "common/text936.h"
#include "console/plugin/glyph_dictionary.h"

namespace plugin::testing {

inline std::string cp936(std::string_view utf8) { return common::utf8ToCp936(std::string(utf8)); }

// The game's question field colour.
inline constexpr common::Colour kQuestionBackground = 0x9AF8FE;  // #fef89a as 0x00BBGGRR
inline constexpr const char* kQuestionColours = "b@fef89a-000000";

// A glyph from rows of '#' (ink) and '.' (blank), all of one length.
inline Glyph glyphFromRows(std::string_view utf8Text, const std::vector<std::string>& rows) {
    Glyph glyph;
    glyph.text = cp936(utf8Text);
    glyph.height = static_cast<int>(rows.size());
    glyph.width = static_cast<int>(rows[0].size());
    for (const std::string& row : rows)
        for (char c : row) glyph.ink.push_back(c == '#' ? 1 : 0);
    return glyph;
}

// Draws a glyph's ink in the colour with its cell's top-left corner at (x, y).
inline void stamp(common::Picture& picture, const Glyph& glyph, int x, int y, common::Colour colour) {
    for (int gy = 0; gy < glyph.height; ++gy)
        for (int gx = 0; gx < glyph.width; ++gx)
            if (glyph.inkAt(gx, gy) && picture.contains(x + gx, y + gy)) picture.setPixel(x + gx, y + gy, colour);
}

inline common::Picture filled(int width, int height, common::Colour colour) {
    common::Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, colour);
    return picture;
}

}  // namespace plugin::testing
