#include "drawtool/tracing/tracer.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "drawtool/tracing/drawing_area.h"
#include "drawtool/tracing/drawing_run.h"
#include "drawtool/line_mode/line_drawing.h"
#include "drawtool/tracing/ellipse.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/str_to_int.h"
#include "platform/input.h"
#include "platform/pending_events.h"

namespace drawtool {
namespace {
using common::Picture;

// The pixels one drawing has traced. Painting them white marks them as done for every threshold
// below 255; at 255 white is dark too, so the drawing keeps these marks of its own and neither
// the walk nor the scan takes a traced pixel again.
class TracedMarks {
public:
    explicit TracedMarks(const Picture& picture)
        : width_(picture.width()),
          marks_(static_cast<std::size_t>(picture.width()) * picture.height(), 0) {}

    bool traced(int x, int y) const { return marks_[index(x, y)] != 0; }
    void mark(int x, int y) { marks_[index(x, y)] = 1; }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_;
    std::vector<std::uint8_t> marks_;
};

bool isUntracedDark(const DrawToolState& state, const Picture& picture, const TracedMarks& marks,
                    int x, int y) {
    // Darkness first: most positions are light, and the marks are only read for dark ones.
    return IsDark(state, picture.pixel(x, y)) && !marks.traced(x, y);
}

platform::Point screenPoint(int originX, int originY, int x, int y) {
    return {originX + x, originY + y};
}

// The speed field is read afresh before every pixel, so a change made during a drawing takes
// effect at once. A negative speed would block for ever; it waits nothing.
void waitSpeed(const DrawToolState& state) {
    const std::int32_t milliseconds = StrToInt(state.speedText);
    platform::waitMilliseconds(milliseconds < 0 ? 0 : milliseconds);
}

// Columns left to right, each top to bottom: the neighbour order of the walk.
constexpr int kNeighbourOffsets[9][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0},
                                         {0, 1},   {1, -1}, {1, 0},  {1, 1}};

// One stroke as a loop, so that a stroke as long as the picture has dark pixels uses no more
// stack than a stroke of one. Pixels the pen cannot reach (off the screen, over the tool's own
// window) are walked and painted white but not drawn: the stroke lifts the pen where it leaves
// the area and puts it down again, after its wait, where it comes back.
// Given the drawing's run, the walk looks for F3 and the failsafe before every pixel and stops early
// (button up) when it says the drawing ends; its pixels are painted white all the same.
void traceStroke(DrawToolState& state, Picture& picture, TracedMarks& marks, const DrawingArea& area,
                 int x, int y, int originX, int originY, DrawingRun* run = nullptr) {
    bool firstPixel = true;
    bool cursorAway = false;  // the pen left the area; the cursor is not on the next pixel
    auto moveTo = [&](platform::Point p) {
        if (run)
            run->moveTo(p);
        else
            platform::setCursorPosition(p);
    };
    for (;;) {
        const platform::Point at = screenPoint(originX, originY, x, y);
        if (area.reaches(at)) {
            if (run && !run->betweenMoves()) break;
            if (cursorAway) moveTo(at);
            waitSpeed(state);
            if (firstPixel || cursorAway) {
                firstPixel = cursorAway = false;
                if (!state.penIsDown) {
                    platform::pressLeftButton();
                    state.penIsDown = true;
                }
            }
            moveTo(at);
            if (run) run->stepDone();
        } else {
            firstPixel = false;
            cursorAway = true;
            if (state.penIsDown) {
                platform::releaseLeftButton();
                state.penIsDown = false;
            }
            if (run) run->stepDone();
        }
        picture.setPixel(x, y, common::kWhite);
        marks.mark(x, y);

        bool found = false;
        for (const auto& offset : kNeighbourOffsets) {
            const int nx = x + offset[0], ny = y + offset[1];
            if (!picture.contains(nx, ny)) continue;
            if (isUntracedDark(state, picture, marks, nx, ny)) {
                x = nx;
                y = ny;
                found = true;
                break;
            }
        }
        if (!found) break;
    }
    if (state.penIsDown) platform::releaseLeftButton();
    state.penIsDown = false;
}

// The strokes and pixels the walk will draw, found by walking a copy without moving the mouse.
struct WalkCount {
    std::int32_t strokes = 0;
    std::int64_t pixels = 0;
};

WalkCount countWalk(const DrawToolState& state, Picture picture) {
    WalkCount count;
    TracedMarks marks(picture);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) {
            if (!isUntracedDark(state, picture, marks, x, y)) continue;
            ++count.strokes;
            int px = x, py = y;
            for (bool found = true; found;) {
                picture.setPixel(px, py, common::kWhite);
                marks.mark(px, py);
                ++count.pixels;
                found = false;
                for (const auto& offset : kNeighbourOffsets) {
                    const int nx = px + offset[0], ny = py + offset[1];
                    if (picture.contains(nx, ny) && isUntracedDark(state, picture, marks, nx, ny)) {
                        px = nx;
                        py = ny;
                        found = true;
                        break;
                    }
                }
            }
        }
    return count;
}

// The speed for the time left: a field that is no integer yet counts as no wait here; the walk
// itself reports it at its first wait.
int speedForEstimate(const DrawToolState& state) {
    try {
        return StrToInt(state.speedText);
    } catch (const std::exception&) {
        return 0;
    }
}

void drawWalk(DrawToolState& state, Picture& picture, int originX, int originY) {
    const WalkCount found = countWalk(state, picture);
    DrawingRun run(state, found.strokes, found.pixels, [&state] { return speedForEstimate(state); });
    // The wait that follows a press again reads the speed: a field that is no integer (any more)
    // is reported before that press.
    run.checkBeforePressingAgain([&state] { static_cast<void>(StrToInt(state.speedText)); });
    TracedMarks marks(picture);
    const DrawingArea area = DrawingArea::now(state);
    const int width = picture.width(), height = picture.height();
    for (int x = 0; x < width && !run.ended(); ++x) {
        for (int y = 0; y < height; ++y) {
            if (state.cancelRequested == 1) break;
            if (isUntracedDark(state, picture, marks, x, y)) {
                const platform::Point start = screenPoint(originX, originY, x, y);
                if (area.reaches(start)) {
                    if (!run.betweenMoves()) break;
                    run.moveTo(start);
                }
                traceStroke(state, picture, marks, area, x, y, originX, originY, &run);
                ++state.strokeCount;
                run.strokeDone();
                state.appendLog("开始画第" + std::to_string(state.strokeCount) + "笔");
                if (run.ended()) break;
            }
            // F2 and every other command reach a running drawing here.
            platform::letPendingEventsRun();
            if (!run.betweenStrokes()) break;
        }
        if (state.penIsDown) {
            state.penIsDown = false;
            platform::releaseLeftButton();
        }
    }
    run.finish();
}

double roundHalfEven(double value) { return std::nearbyint(value); }
}  // namespace

void StartDrawing(DrawToolState& state, Picture prepared) {
    ButtonUpOnLeaving buttonUp(state);
    if (state.picturePath.empty()) return;
    if (state.quickDraw)
        QuickDraw(state, prepared, state.startPoint.x, state.startPoint.y);
    else
        DrawPicture(state, prepared, state.startPoint.x, state.startPoint.y);
}


void DrawPicture(DrawToolState& state, Picture& picture, int originX, int originY) {
    ButtonUpOnLeaving buttonUp(state);
    state.penIsDown = false;
    // An unmarked start point is (0, 0): nothing is drawn at the screen's corner.
    if (static_cast<std::int64_t>(originX) + originY <= 0) return;
    state.strokeCount = 0;
    if (state.lineMode)
        DrawLines(state, picture, originX, originY);
    else
        drawWalk(state, picture, originX, originY);
    state.appendLog("图画已经画完，共用" + std::to_string(state.strokeCount) + "笔");
    state.cancelRequested = 0;
}

void TraceStroke(DrawToolState& state, Picture& picture, int x, int y, int originX, int originY) {
    ButtonUpOnLeaving buttonUp(state);
    TracedMarks marks(picture);
    traceStroke(state, picture, marks, DrawingArea::now(state), x, y, originX, originY);
}

void QuickDraw(DrawToolState& state, const Picture& picture, int originX, int originY) {
    ButtonUpOnLeaving buttonUp(state);
    // The whole colour value against one cut, blue byte first; the threshold plays no part.
    constexpr common::Colour kLastDark = 0x555554;
    const DrawingArea area = DrawingArea::now(state);
    const int width = picture.width(), height = picture.height();
    for (int x = 0; x < width - 1; x += 2) {
        bool held = false;     // inside a run of dark pixels
        bool pressed = false;  // the button is down for it: the run is where the pen can reach
        for (int y = 0; y < height; ++y) {
            const bool dark = picture.pixel(x, y) <= kLastDark;
            if (!dark && !held) continue;
            const platform::Point at = screenPoint(originX, originY, x, y);
            const bool reachable = area.reaches(at);
            if (dark && !held) {
                held = true;
                if (reachable) {
                    platform::setCursorPosition(at);
                    platform::pressLeftButton();
                    pressed = true;
                }
            } else if (dark) {
                // A run crossing the area's border: up where it leaves, down where it comes back.
                if (pressed && !reachable) {
                    platform::setCursorPosition(screenPoint(originX, originY, x, y - 1));
                    platform::releaseLeftButton();
                    pressed = false;
                } else if (!pressed && reachable) {
                    platform::setCursorPosition(at);
                    platform::pressLeftButton();
                    pressed = true;
                }
            } else {
                held = false;
                if (pressed) {
                    platform::setCursorPosition(reachable ? at : screenPoint(originX, originY, x, y - 1));
                    platform::releaseLeftButton();
                    pressed = false;
                }
            }
        }
        // A run that reaches the bottom row ends where it began.
        if (pressed) platform::releaseLeftButton();
    }
}

void DragLine(DrawToolState& state) {
    ButtonUpOnLeaving buttonUp(state);
    platform::setCursorPosition(state.startPoint);
    platform::pressLeftButton();
    platform::setCursorPosition(state.secondPoint);
    platform::releaseLeftButton();
}

void DrawCircle(DrawToolState& state) {
    // 64-bit squares: the same value wherever the 32-bit sum would not overflow, and no
    // overflow for far-apart points.
    const std::int64_t dx = static_cast<std::int64_t>(state.startPoint.x) - state.secondPoint.x;
    const std::int64_t dy = static_cast<std::int64_t>(state.startPoint.y) - state.secondPoint.y;
    const double r = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    const int d = static_cast<int>(roundHalfEven(2 * r));
    const int radius = static_cast<int>(roundHalfEven(r));

    Picture circle(d + 3, d + 3);
    DrawEllipseOutline(circle, 2, 2, d, d, common::kBlack);
    DrawPicture(state, circle, state.startPoint.x - radius, state.startPoint.y - radius);
}

}  // namespace drawtool
