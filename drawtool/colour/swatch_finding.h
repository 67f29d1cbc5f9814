#pragma once
// Finding the swatches in a picture of the game's palette: cells of one colour, set apart by
// borders or gaps, alike in size and laid out in rows.
#include <optional>
#include <string>
#include <vector>

#include "common/picture.h"
#include "drawtool/state/drawtool_state.h"

namespace drawtool {

inline constexpr int kFewestSwatches = 8;
inline constexpr int kMostSwatches = 64;

struct FoundSwatch {
    ScreenRect cell;         // in the picture's pixels
    platform::Point centre;  // in the picture's pixels
    common::Colour colour = common::kWhite;
};

struct SwatchSearch {
    std::vector<FoundSwatch> swatches;  // row after row, top to bottom, each left to right
    std::string problem;                // empty when 8 to 64 swatches were found; else why not (Chinese)
};

SwatchSearch FindSwatches(const common::Picture& area);

}  // namespace drawtool

namespace drawtool {

// The widest of the game's brush sizes in a picture of its brush buttons: the widest dark round
// mark (as wide as high, filling most of its square), in pixels; nothing when none shows.
std::optional<int> FindWidestBrush(const common::Picture& area);

}  // namespace drawtool
