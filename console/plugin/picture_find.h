#pragma once
// Finding a picture inside a screen area, as the component's picture search (member 151) does.
//
// A picture matches at a position when enough of its pixels lie within the colour tolerance of
// the area's pixels there: the tolerance is the largest difference allowed in each channel
// (red, green, blue), the similarity the share of the picture's pixels that must be within it
// (1.0: every pixel; a picture of n pixels allows floor((1 - similarity) * n) others).
//
// The search direction says which of several matching positions is answered, the first met in
// this order:
//   0  rows top to bottom, each row left to right (from the top-left corner)
//   1  rows bottom to top, each row left to right (from the bottom-left corner)
//   2  rows top to bottom, each row right to left (from the top-right corner)
//   3  rows bottom to top, each row right to left (from the bottom-right corner)
// Any other value searches as 0. Of several pictures, the first in the list that matches
// anywhere is answered.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/picture.h"

namespace plugin {

struct ColourTolerance {
    int red = 0, green = 0, blue = 0;
    // "RRGGBB" in hexadecimal (case-insensitive), e.g. "000000" exact, "101010" 16 either way in
    // each channel. nullopt for anything else.
    static std::optional<ColourTolerance> parse(std::string_view text);
};

enum class SearchDirection { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

// The direction of a number as the caller passes it (other values: TopLeft).
SearchDirection searchDirectionOf(std::int64_t number);

struct PictureMatch {
    int index = -1;  // in the list of pictures
    int x = -1, y = -1;  // the picture's top-left corner in the area
    friend bool operator==(const PictureMatch&, const PictureMatch&) = default;
};

// Where one picture lies in the area; nothing when it does not, when it is larger than the area
// or empty, or when the similarity is outside (0, 1].
std::optional<PictureMatch> findPicture(const common::Picture& area, const common::Picture& picture,
                                        ColourTolerance tolerance, double similarity, SearchDirection direction);

// The first of the pictures (in list order) that lies in the area, with its index.
std::optional<PictureMatch> findFirstPicture(const common::Picture& area, const std::vector<common::Picture>& pictures,
                                             ColourTolerance tolerance, double similarity,
                                             SearchDirection direction);

}  // namespace plugin
