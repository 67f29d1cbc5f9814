#include "drawtool/line_drawing.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "drawtool/drawing_area.h"
#include "drawtool/drawing_session.h"
#include "drawtool/preparation.h"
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
    return frame + frame / 4;
}

void DrawLines(DrawToolState& state, const common::Picture& picture, int originX, int originY) {
    ButtonUpOnLeaving buttonUp(state);
    const LinePlan plan = PlanLineStrokes(PixelsToPaint(state, picture, originX, originY));
    const int interval = FrameInterval(state);
    DrawingSession session(state, static_cast<std::int32_t>(plan.strokes.size()), plan.frames(),
                           [interval] { return interval; });
    // Each frame waits the interval; what the moves and the waits took beyond it is made up a
    // millisecond at a time, so that the drawing keeps the beat of the frames without ever
    // sending two positions less than a frame apart.
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart = Clock::now();
    Clock::duration late{};
    auto frame = [&] {
        int wait = interval;
        if (late >= std::chrono::milliseconds(1) && wait - 1 >= state.frameMilliseconds) {
            --wait;
            late -= std::chrono::milliseconds(1);
        }
        platform::waitMilliseconds(wait);
        const Clock::time_point end = Clock::now();
        // A pause or a busy moment is not made up for longer than a frame.
        late = std::clamp(late + (end - frameStart) - std::chrono::milliseconds(wait), Clock::duration{},
                          Clock::duration{std::chrono::milliseconds(interval)});
        frameStart = end;
        session.stepDone();
    };
    auto screen = [&](Point p) { return Point{originX + p.x, originY + p.y}; };

    for (const LineStroke& stroke : plan.strokes) {
        if (state.cancelRequested == 1) break;
        if (!session.betweenMoves()) break;
        session.moveTo(screen(stroke.vertices.front()));
        frame();
        if (!session.betweenMoves(frame)) break;
        platform::pressLeftButton();
        state.penIsDown = true;
        frame();
        bool whole = true;
        for (std::size_t i = 1; i < stroke.vertices.size() && whole; ++i) {
            whole = session.betweenMoves(frame);
            if (whole) {
                session.moveTo(screen(stroke.vertices[i]));
                frame();
            }
        }
        if (state.penIsDown) {
            platform::releaseLeftButton();
            state.penIsDown = false;
            frame();
        }
        ++state.strokeCount;
        session.strokeDone();
        state.appendLog("开始画第" + std::to_string(state.strokeCount) + "笔");
        if (!whole || session.ended()) break;
        // F2 and every other command reach a running drawing here, between strokes.
        platform::letPendingEventsRun();
        if (!session.betweenStrokes()) break;
    }
    session.finish();
}

}  // namespace drawtool
