#pragma once
// How faithfully a canvas holds a drawing in colour: the share of the picture's pixels whose
// canvas colour is the colour meant for them (pixels within 1 px of a region's border or of the
// picture's edge do not count; a channel may be 8 off), and the stray groups (8-connected groups
// of at least 4 painted pixels outside the picture's area).
#include "common/picture.h"

namespace testsupport {

struct ColourFidelity {
    double share = 0;  // per cent
    long counted = 0;
    int stray = 0;
};

// preview: the colours meant, with its top-left pixel at (left, top) of the canvas.
ColourFidelity MeasureColourCanvas(const common::Picture& preview, const common::Picture& canvas, int left, int top);

}  // namespace testsupport
