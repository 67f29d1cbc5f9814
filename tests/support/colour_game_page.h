#pragma once
// A stand-in colour game in Chromium (on the current DISPLAY): a palette of two rows of eleven
// swatches with gaps, three brush sizes, and a 500 x 350 canvas that draws round-capped lines of
// the chosen colour and width between successive pointer positions while the left button is
// held; a click on a swatch or a brush size chooses it. The page reads its canvas back and posts
// it to a loopback server.
#include <string>
#include <vector>

#include "common/picture.h"
#include "platform/types.h"
#include "platform/window_placement.h"
#include "tests/support/reporting_page.h"

namespace testsupport {

class ColourGamePage {
public:
    static constexpr int kCanvasWidth = 500, kCanvasHeight = 350;
    static constexpr int kBrushSizes[3] = {3, 6, 10};
    // The palette's colours, 0xRRGGBB, row after row.
    static const std::vector<unsigned>& paletteColours();

    // Starts Chromium with the page and finds where it lies on the screen. Throws
    // std::runtime_error when the page never reports or never sees the pointer.
    ColourGamePage();
    ~ColourGamePage();

    // Screen rectangles of the palette (with its frame) and of brush size i, and the screen
    // point of canvas pixel (x, y).
    platform::Rect paletteArea() const;
    platform::Point brushButton(int i) const;
    platform::Point canvasPoint(int x, int y) const { return {canvasX_ + x, canvasY_ + y}; }

    // A clean white canvas, the pointer parked off it.
    void clear();
    // The canvas once it has seen `releases` releases since the last clear and stays the same
    // for a while.
    common::Picture settled(long releases);

private:
    struct Report {
        bool seen = false, placed = false;
        std::string run;
        long releases = 0;
        int offsetX = 0, offsetY = 0;
        std::string pixels;  // hexadecimal RGB, row after row
        std::string body;
    };
    static Report parse(const std::string& body);

    ReportingPage<Report> page_;
    int canvasX_ = 0, canvasY_ = 0;
};

}  // namespace testsupport
