#pragma once
// A picture reduced to the game's palette: each pixel the nearest palette colour in CIELAB, or
// the canvas (not drawn); regions too thin for the brush merged into a neighbour, since the pen
// cannot fill them without painting over what lies beside them.
#include <cstdint>
#include <vector>

#include "common/picture.h"

namespace drawtool {

inline constexpr int kCanvasIndex = -1;

struct ReducedPicture {
    int width = 0;
    int height = 0;
    std::vector<int> index;  // a palette index per pixel, kCanvasIndex where nothing is drawn
    int at(int x, int y) const { return index[static_cast<std::size_t>(y) * width + x]; }
};

// How far from a stroke's centre pixel the brush touches pixels at all: width / 2 (a round brush
// of even width covers the outermost pixels by half).
int BrushReach(int brushWidth);
// How far from it the brush covers pixels whole: (width - 1) / 2.
int BrushBand(int brushWidth);

// Each region's pixels (4-connected, one index) and, per pixel, the distance to the nearest pixel
// of another region or beyond the picture, in whole pixels (1 at a region's edge; a chamfer
// distance within a few per cent of the straight-line one).
struct Regions {
    std::vector<int> label;     // per pixel
    std::vector<int> distance;  // per pixel
    std::vector<int> indexOf;   // per region: its palette index or kCanvasIndex
    std::vector<int> sizeOf;    // per region: its pixels
    std::vector<int> depthOf;   // per region: its largest distance
    std::vector<bool> touchesEdge;  // per region: it has a pixel on the picture's edge
};
Regions FindRegions(const ReducedPicture& reduced);

// The reduction: palette colours by nearest CIELAB distance, the canvas's colour counted as one
// more colour that is left out (also when the palette has it); then every region no pixel of
// which lies deeper than the brush's band (BrushBand) is merged into the neighbour it shares the longest
// border with (one thick enough, where there is one), until none is left or no merge helps. The
// canvas round the picture goes on beyond it, so canvas that reaches the edge is never thin.
ReducedPicture ReducePicture(const common::Picture& picture, const std::vector<common::Colour>& palette,
                             common::Colour canvas, int brushWidth);

}  // namespace drawtool
