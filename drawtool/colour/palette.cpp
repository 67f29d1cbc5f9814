/*
 * Converts palettes and colours between settings text and values, and picks the darkest colour of
 * a list. Reading is strict: the parsers return nothing on a malformed part, and
 * readColourSettings then leaves that one default in place while still taking the other settings.
 * paletteText writes the form that parsePaletteText reads back, except that an empty list becomes
 * empty text, which is refused.
 */
#include "drawtool/colour/palette.h"

#include <charconv>
#include <cstdio>

#include "common/ascii_text.h"
#include "drawtool/colour/cielab.h"

namespace drawtool {
namespace {

// The whole trimmed text must be used up, so "12px" fails, as does a number too large for int; a
// minus sign is accepted.
std::optional<int> wholeNumber(std::string_view text) {
    text = common::trimBlanks(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Empty parts are kept, so a palette ending in ';' yields a last item without three fields and is
// refused whole. The parts are views into text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::optional<common::Colour> parseColourText(std::string_view text) {
    text = common::trimBlanks(text);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + 6, value, 16);
    if (error != std::errc() || end != text.data() + 6) return std::nullopt;
    // Red moves to the low byte and blue to the high one: "FF8000" is read as 0xFF8000 and
    // returned as 0x0080FF.
    return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
}

std::string colourText(common::Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

std::string paletteText(const std::vector<Swatch>& swatches) {
    std::string text;
    for (const Swatch& s : swatches) {
        if (!text.empty()) text += ';';
        text += std::to_string(s.centre.x) + "," + std::to_string(s.centre.y) + "," + colourText(s.colour);
    }
    return text;
}

std::optional<std::vector<Swatch>> parsePaletteText(std::string_view text) {
    std::vector<Swatch> swatches;
    if (common::trimBlanks(text).empty()) return std::nullopt;
    for (std::string_view item : split(text, ';')) {
        const auto fields = split(item, ',');
        if (fields.size() != 3) return std::nullopt;
        const auto x = wholeNumber(fields[0]), y = wholeNumber(fields[1]);
        const auto colour = parseColourText(fields[2]);
        if (!x || !y || !colour) return std::nullopt;
        swatches.push_back({{*x, *y}, *colour});
    }
    return swatches;
}

ColourSettings readColourSettings(const common::Settings& settings) {
    ColourSettings read;
    if (auto text = settings.value(kPaletteKey))
        if (auto swatches = parsePaletteText(*text)) read.swatches = std::move(*swatches);
    if (auto text = settings.value(kBrushWidthKey))
        if (auto width = wholeNumber(*text); width && *width >= 1 && *width <= 64) read.brushWidth = *width;
    if (auto text = settings.value(kCanvasColourKey))
        if (auto colour = parseColourText(*text)) read.canvas = *colour;
    return read;
}

int darkestColour(const std::vector<common::Colour>& colours) {
    int darkest = -1;
    float lightness = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const float l = ToLab(colours[i]).l;
        // The first colour is taken whatever its lightness; on a tie the earlier index stays.
        if (darkest < 0 || l < lightness) {
            darkest = static_cast<int>(i);
            lightness = l;
        }
    }
    return darkest;
}

}  // namespace drawtool
