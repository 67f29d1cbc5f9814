/*
 * Asks fontconfig which font file it would use for a family and pixel size, and how that font
 * should be drawn. The request is completed by the configuration's rules and then by the defaults,
 * in that order and before matching. The answers are read from the matched pattern, which is freed
 * on return.
 */
#include "console/plugin/builder/font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace plugin::builder {

std::optional<MatchedFont> matchFont(const std::string& family, int pixelSize, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<MatchedFont> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!FcInit()) return fail("fontconfig cannot load its configuration");
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    if (!pattern) return fail("fontconfig: out of memory");
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Fontconfig returns the closest font, not necessarily the family asked for; font.family tells
    // which one it is.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                                  FcPatternDestroy);
    if (!match) return fail("fontconfig matches no font for the family \"" + family + "\"");

    MatchedFont font;
    FcChar8* text = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &text) != FcResultMatch || !text)
        return fail("fontconfig's match for \"" + family + "\" names no file");
    // The text belongs to the pattern, so it is copied while match still holds it.
    font.file = reinterpret_cast<const char*>(text);
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &text) == FcResultMatch && text)
        font.family = reinterpret_cast<const char*>(text);
    int value = 0;
    // The upper bits select a named instance; the lower 16 are the face's index in the file.
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &value) == FcResultMatch) font.faceIndex = value & 0xFFFF;
    FcBool flag = FcTrue;
    if (FcPatternGetBool(match.get(), FC_ANTIALIAS, 0, &flag) == FcResultMatch) font.antiAliased = flag;
    if (FcPatternGetBool(match.get(), FC_EMBEDDED_BITMAP, 0, &flag) == FcResultMatch) font.embeddedBitmaps = flag;
    FcBool hinting = FcTrue;
    // The result is ignored because a missing property leaves the default set above.
    FcPatternGetBool(match.get(), FC_HINTING, 0, &hinting);
    int style = FC_HINT_SLIGHT;
    FcPatternGetInteger(match.get(), FC_HINT_STYLE, 0, &style);
    // Hinting switched off overrides the style. Medium and full both become Full.
    font.hinting = !hinting || style == FC_HINT_NONE ? Hinting::Unhinted
                   : style == FC_HINT_SLIGHT          ? Hinting::Slight
                                                      : Hinting::Full;
    return font;
}

}  // namespace plugin::builder
