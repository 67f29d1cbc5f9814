#pragma once
// The game's palette as the settings keep it: each swatch's centre, relative to the inside of
// the window under the palette (so that a moved browser window still works), and its colour.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "common/settings.h"
#include "platform/types.h"

namespace drawtool {

inline constexpr std::string_view kPaletteKey = "palette";            // "x,y,RRGGBB;x,y,RRGGBB;..."
inline constexpr std::string_view kBrushWidthKey = "brush_width";     // canvas pixels, 1 to 64
inline constexpr std::string_view kCanvasColourKey = "canvas_colour";  // RRGGBB; white by default

inline constexpr int kDefaultBrushWidth = 6;

struct Swatch {
    platform::Point centre;  // relative to the window's inside
    common::Colour colour = common::kWhite;
    friend bool operator==(const Swatch&, const Swatch&) = default;
};

// "RRGGBB" (red first, as a page writes it) to and from a picture colour.
std::optional<common::Colour> parseColourText(std::string_view text);
std::string colourText(common::Colour colour);

std::string paletteText(const std::vector<Swatch>& swatches);
// Nothing for a text that is not a whole list of swatches.
std::optional<std::vector<Swatch>> parsePaletteText(std::string_view text);

// What 彩色画图 reads from the settings; a value that cannot be read keeps the default.
struct ColourSettings {
    std::vector<Swatch> swatches;  // empty: not marked
    int brushWidth = kDefaultBrushWidth;
    common::Colour canvas = common::kWhite;
};
ColourSettings readColourSettings(const common::Settings& settings);

// The index of the darkest colour (least CIELAB lightness); -1 for none.
int darkestColour(const std::vector<common::Colour>& colours);

}  // namespace drawtool
