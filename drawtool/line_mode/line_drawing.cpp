#include "drawtool/line_mode/line_drawing.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "drawtool/tracing/drawing_area.h"
#include "drawtool/tracing/drawing_run.h"
#include "drawtool/preparation/preparation.h"
#include "platform/input.h"
#include "platform/pending_events.h"

namespace drawtool {

PixelMask PixelsToPaint(const DrawToolState& state, const common::Picture& picture, int originX, int originY) {
    PixelMask paint(picture.width(), picture.height());
    const DrawingArea area = DrawingArea::now(state);
    for (int y = 0; y < picture.height(); ++y) {
        const common::Colour* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            if (IsDark(state, row[x]) && area.reaches({originX + x, originY + y})) paint.set(x, y);
    }
    return paint;
}

int FrameInterval(const DrawToolState& state) {
    const int frame = state.frameMilliseconds > 0 ? state.frameMilliseconds : 0;
    return frame + frame / 2;
}

bool SendLineStroke(DrawToolState& state, DrawingRun& run, const LineStroke& stroke, Point origin,
                    int interval) {
    // Two positions of a held button go out at least the interval apart, counted from the last
    // move: a busy moment is not made up by sending the next one sooner.
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastMove = Clock::now();
    auto frame = [&] {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastMove);
        platform::waitMilliseconds(interval - static_cast<int>(elapsed.count()));
        run.stepDone();
    };
    auto waitInterval = [&] { platform::waitMilliseconds(interval); };
    auto screen = [&](Point p) { return Point{origin.x + p.x, origin.y + p.y}; };

    if (state.cancelRequested == 1) return false;
    if (!run.betweenMoves()) return false;
    // With the button up the page draws nothing, and it takes a press or a release in the
    // order it came, never joined with a move: the move to the start, the press, the first
    // segment and the release go on without a wait.
    run.moveTo(screen(stroke.vertices.front()));
    if (!run.betweenMoves(waitInterval)) return false;
    platform::pressLeftButton();
    state.penIsDown = true;
    bool whole = true;
    for (std::size_t i = 1; i < stroke.vertices.size() && whole; ++i) {
        if (i >= 2) frame();
        whole = run.betweenMoves(waitInterval);
        if (whole) {
            run.moveTo(screen(stroke.vertices[i]));
            lastMove = Clock::now();
        }
    }
    if (state.penIsDown) {
        platform::releaseLeftButton();
        state.penIsDown = false;
    }
    ++state.strokeCount;
    run.strokeDone();
    state.appendLog("开始画第" + std::to_string(state.strokeCount) + "笔");
    if (!whole || run.ended()) return false;
    // F2 and every other command reach a running drawing here, between strokes.
    platform::letPendingEventsRun();
    return run.betweenStrokes();
}

void DrawLines(DrawToolState& state, const common::Picture& picture, int originX, int originY) {
    ButtonUpOnLeaving buttonUp(state);
    const LinePlan plan = PlanLineStrokes(PixelsToPaint(state, picture, originX, originY));
    const int interval = FrameInterval(state);
    DrawingRun run(state, static_cast<std::int32_t>(plan.strokes.size()), plan.frames(),
                           [interval] { return interval; });
    for (const LineStroke& stroke : plan.strokes)
        if (!SendLineStroke(state, run, stroke, {originX, originY}, interval)) break;
    run.finish();
}

}  // namespace drawtool
