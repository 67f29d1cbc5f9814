#pragma once
// Glyph dictionaries from the face fontconfig gives a browser for a page's family, at the page's
// pixel size, drawn by FreeType with the rendering settings fontconfig gives the browser. A
// browser's own text renderer may still draw otherwise (Chromium here differs by a few coverage
// levels on most characters, so no line reads exactly); the dictionary that reads a browser's
// text exactly is cut from the browser's own drawing (character_sheet.h).
//
// Thread rule: any thread; calls share nothing but fontconfig's configuration (loaded once,
// under fontconfig's lock).
#include <optional>
#include <string>
#include <vector>

#include "console/plugin/builder/dictionary_builder.h"
#include "console/plugin/builder/font_match.h"
#include "console/plugin/glyph_dictionary.h"

namespace plugin::builder {

// The options that draw the matched face's glyphs as the browser does: its anti-aliasing and
// hinting, every touched pixel ink (threshold 1), which is what a background colour description
// ("b@RRGGBB-000000") sees of text drawn over that background.
FontGlyphOptions browserGlyphOptions(const MatchedFont& font);

// The matched face, opened and sized as the browser draws it (its bitmaps only where fontconfig
// lets the browser use them); nullopt with *error when it cannot be.
std::optional<FontFace> openBrowserFace(const MatchedFont& font, int pixelSize, std::string* error = nullptr);

// The dictionary of the characters (code page 936; empty: the builder's default set) in the
// browser's face for the family at the pixel size. nullopt with *error when fontconfig matches
// nothing, the face cannot be opened or sized, or its line cell is too tall for a glyph.
std::optional<GlyphDictionary> buildFontconfigDictionary(const std::string& family, int pixelSize,
                                                      const std::vector<std::string>& characters = {},
                                                      std::string* error = nullptr, BuildReport* report = nullptr);

}  // namespace plugin::builder
