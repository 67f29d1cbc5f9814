#pragma once
// The text recogniser: reads a line of text in a screen area against a glyph dictionary.
#include <string>

#include "common/picture.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/glyph_dictionary.h"

namespace plugin {

// The text in the area, left to right, code page 936; "" when none.
//
// Every glyph is tried at every position of the area (characters such as 川, 八 and 小 have
// blank columns inside, so the area is never cut at blank columns first). A glyph matches where
// its whole cell, ink and blank alike, agrees with the area's text pixels (the colours say which
// are text; rows beyond the area's edges count as blank). similarity 1.0 asks for exact agreement;
// below it, up to (1 - similarity) of the glyph cell's pixels may differ. Of the matches of one
// line (one cell row), those are chosen that share no column and score most together (a glyph
// scores its ink less twice its differing pixels), the fewest glyphs on a tie; the line that
// scores most is read. A similarity outside (0, 1] reads nothing.
std::string recogniseText(const common::Picture& area, const ColourDescription& colours,
                          const GlyphDictionary& dictionary, double similarity);

}  // namespace plugin
