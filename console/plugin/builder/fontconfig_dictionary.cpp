/*
 * Chains three steps into one call that yields a glyph dictionary for a font family: match the
 * family, open the face at the pixel size, draw the characters. The match feeds both later steps:
 * its file, face index and bitmap setting open the face, its anti-aliasing and hinting set how
 * glyphs are drawn. The first step that fails ends the chain with nullopt.
 */
#include "console/plugin/builder/fontconfig_dictionary.h"

#include <stdexcept>

#include "console/plugin/builder/character_set.h"

namespace plugin::builder {

FontGlyphOptions browserGlyphOptions(const MatchedFont& font) {
    FontGlyphOptions options;
    options.antiAliased = font.antiAliased;
    options.threshold = 1;
    options.hinting = font.hinting;
    return options;
}

std::optional<FontFace> openBrowserFace(const MatchedFont& font, int pixelSize, std::string* error) {
    auto face = FontFace::open(font.file, font.faceIndex, error);
    if (!face || !face->setPixelSize(pixelSize, error, font.embeddedBitmaps)) return std::nullopt;
    return face;
}

std::optional<GlyphDictionary> buildFontconfigDictionary(const std::string& family, int pixelSize,
                                                      const std::vector<std::string>& characters, std::string* error,
                                                      BuildReport* report) {
    const auto font = matchFont(family, pixelSize, error);
    if (!font) return std::nullopt;
    auto face = openBrowserFace(*font, pixelSize, error);
    if (!face) return std::nullopt;
    // An std::invalid_argument from the builder becomes nullopt with its text in *error, like the
    // earlier failures; other exceptions reach the caller.
    try {
        return buildDictionary(*face, characters.empty() ? defaultCharacterSet() : characters,
                               browserGlyphOptions(*font), report);
    } catch (const std::invalid_argument& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace plugin::builder
