#pragma once
// Makes glyph dictionaries: from a font face, or learnt from a screenshot of a known text line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/builder/font_face.h"
#include "console/plugin/glyph_dictionary.h"

namespace plugin::builder {

struct FontGlyphOptions {
    bool antiAliased = false;
    // With anti-aliasing, the coverage (1-255) from which a pixel is ink. 1 makes every touched
    // pixel ink, as a background colour description sees text drawn over that background.
    int threshold = 1;
    Hinting hinting = Hinting::FontDefault;  // for anti-aliased outlines
};

struct BuildReport {
    int added = 0;
    int missing = 0;     // characters the face has no glyph for
    int blank = 0;       // glyphs without ink at this size
    int duplicates = 0;  // drawn exactly like an earlier character, which is kept
};

// The glyph of one character of a sized face: the face's line cell in height, cut to its ink
// columns. nullopt when the face lacks it or it has no ink inside the cell.
std::optional<Glyph> fontGlyph(const FontFace& face, std::string_view cp936Character, const FontGlyphOptions& options);

// A dictionary of the characters (code page 936) in the sized face. Where two characters draw
// exactly alike only the earlier is kept, so that the order of the set decides what is read.
// Throws std::invalid_argument when the face's line cell is taller than a glyph may be.
GlyphDictionary buildDictionary(const FontFace& face, const std::vector<std::string>& characters,
                                const FontGlyphOptions& options, BuildReport* report = nullptr);

// The glyphs of a screenshot of one text line that shows `text` (code page 936; spaces are
// skipped). The line's text pixels (by the colours) are cut into as many glyphs as the text has
// characters, between columns without text; where a character has blank columns inside, the
// cut is chosen that gives characters of the most even widths (a half-width ASCII character
// counting half). All glyphs share the line's rows. nullopt with *error when the line does not
// show that many characters or the text is longer than 64 characters.
std::optional<std::vector<Glyph>> learnGlyphs(const common::Picture& line, const ColourDescription& colours,
                                              std::string_view cp936Text, std::string* error = nullptr);

}  // namespace plugin::builder
