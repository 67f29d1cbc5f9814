#pragma once
// A game's kind of canvas in Chromium (on the current DISPLAY): a page whose canvas draws a line
// from each pointer position to the next while the left button is held, one pointermove handler
// and no coalesced events, as game pages are written. It reads its pixels back and posts them
// to a loopback server, so that a drawing test or benchmark can compare them with the picture.
#include <set>
#include <string>

#include "platform/types.h"
#include "tests/support/reporting_page.h"

namespace testsupport {

// The start of a canvas page, up to inside its script: a white page holding only the canvas,
// W and H, its 2D context g, and its drawing pixel by pixel so that a test can compare exactly:
// dot(x, y), line(x0, y0, x1, y1) between two pixels, and at(e), an event's canvas pixel.
std::string canvasPageStart(int width, int height);

struct CanvasReport {
    bool seen = false;
    std::string run;
    long presses = 0, releases = 0;
    bool placed = false;  // the page knows where it lies on the screen
    int offsetX = 0, offsetY = 0;
    std::set<int> dark;  // canvas pixel indices, row after row
    std::string body;
};

// A heavy game page: every `every`-th pointermove keeps the page busy for `milliseconds`, so that
// the positions that come meanwhile reach it as one.
struct PageHeaviness {
    int every = 0;  // 0: a light page
    int milliseconds = 0;
};

class BrowserCanvas {
public:
    // Starts Chromium with the page and finds where its canvas lies on the screen. Throws
    // std::runtime_error when the page never reports or never sees the pointer.
    BrowserCanvas(int width, int height, PageHeaviness heaviness = {});
    ~BrowserCanvas();

    int width() const { return width_; }
    int height() const { return height_; }
    // The screen point of the canvas pixel (x, y).
    platform::Point screenPoint(int x, int y) const { return {page_.offsetX() + x, page_.offsetY() + y}; }

    // A clean canvas, the pointer parked in its bottom right corner.
    void clear();
    // What the canvas holds once it has seen `releases` releases since the last clear and stays
    // the same for a while.
    CanvasReport settled(long releases);

private:
    int width_, height_;
    ReportingPage<CanvasReport> page_;
};

}  // namespace testsupport
