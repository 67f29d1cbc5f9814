#pragma once
// Colours compared as the eye compares them: CIELAB (D65), where a distance is about how
// different two colours look. A picture's colours are matched to the game's palette here.
#include <vector>

#include "common/picture.h"

namespace drawtool {

struct Lab {
    float l = 0;
    float a = 0;
    float b = 0;
};

Lab ToLab(common::Colour colour);
float LabDistanceSquared(const Lab& p, const Lab& q);

// The nearest of colours to colour, by CIELAB distance; -1 for an empty list. Remembers the
// colours already asked for: a picture has far fewer distinct colours than pixels.
class NearestColour {
public:
    explicit NearestColour(const std::vector<common::Colour>& colours);
    int operator()(common::Colour colour);

private:
    std::vector<Lab> labs_;
    std::vector<common::Colour> cacheKeys_;
    std::vector<int> cacheValues_;
};

}  // namespace drawtool
