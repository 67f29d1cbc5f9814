/*
 * Plans a colour drawing of a picture and then plays the plan as swatch clicks and strokes.
 * PlanColourDrawingAt collects the dark lines and the reachable pixels for one origin and hands
 * them to the planner; DrawInColour later walks the plan's phases, one swatch each. The two calls
 * are tied together by the origin and by the order of the swatches, so both must be given the same
 * ones.
 */
#include "drawtool/colour/colour_drawing.h"

#include <string>

#include "common/error.h"
#include "drawtool/colour/cielab.h"
#include "drawtool/line_mode/line_drawing.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/drawing_area.h"
#include "drawtool/tracing/drawing_run.h"
#include "platform/input.h"
#include "platform/pending_events.h"

namespace drawtool {

PixelMask DarkLinesOf(DrawToolState& state, const common::Picture& picture, const std::vector<common::Colour>& palette,
                      common::Colour canvas) {
    // A copy, because the colour test below still needs the original pixels at the same places.
    common::Picture prepared = picture;
    PreparePicture(state, prepared);
    std::vector<common::Colour> candidates = palette;
    // The canvas gets the index after the palette's last, so a pixel nearest to it is not counted
    // as the darkest colour. With three swatches it is index 3.
    candidates.push_back(canvas);
    NearestColour nearest(candidates);
    const int darkest = darkestColour(palette);
    for (int y = 0; y < prepared.height(); ++y)
        for (int x = 0; x < prepared.width(); ++x)
            if (prepared.pixel(x, y) != common::kWhite && nearest(picture.pixel(x, y)) != darkest)
                prepared.setPixel(x, y, common::kWhite);
    // Thinning has to follow the colour test: a dark red area joined to its outline would
    // otherwise be thinned together with it, and the line left could run through the area instead
    // of along the outline.
    ThinLines(prepared);
    PixelMask lines(prepared.width(), prepared.height());
    for (int y = 0; y < prepared.height(); ++y)
        for (int x = 0; x < prepared.width(); ++x)
            if (prepared.pixel(x, y) != common::kWhite) lines.set(x, y);
    return lines;
}

PixelMask DrawableArea(const DrawToolState& state, int width, int height, Point origin) {
    PixelMask drawable(width, height);
    // The area is taken once, at the time of the call, and the mask does not follow later changes.
    // With origin (300, 200), pixel (5, 7) is tested at screen point (305, 207).
    const DrawingArea area = DrawingArea::now(state);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (area.reaches({origin.x + x, origin.y + y})) drawable.set(x, y);
    return drawable;
}

ColourPlan PlanColourDrawingAt(DrawToolState& state, const common::Picture& picture, const ColourSettings& colours,
                               Point origin) {
    // Keeps the order of the swatches, since a phase's swatch number is later used as an index
    // into swatchesOnScreen.
    std::vector<common::Colour> palette;
    for (const Swatch& s : colours.swatches) palette.push_back(s.colour);
    return PlanColourDrawing(picture, DarkLinesOf(state, picture, palette, colours.canvas), palette, colours.canvas,
                             colours.brushWidth,
                             DrawableArea(state, picture.width(), picture.height(), origin));
}

void DrawInColour(DrawToolState& state, const ColourPlan& plan, const std::vector<Point>& swatchesOnScreen,
                  Point origin) {
    ButtonUpOnLeaving buttonUp(state);
    state.penIsDown = false;
    state.strokeCount = 0;
    // A swatch the pen cannot reach would click elsewhere (the tool's own window): said before
    // anything is drawn.
    const DrawingArea area = DrawingArea::now(state);
    for (const ColourPhase& phase : plan.phases) {
        // The cast turns a negative swatch number into a huge one, so the single size check below
        // refuses it too.
        const auto at = static_cast<std::size_t>(phase.swatch);
        if (at >= swatchesOnScreen.size() || !area.reaches(swatchesOnScreen[at]))
            throw common::Error("色块" + std::to_string(phase.swatch + 1) + "不在屏幕上可点之处，请重新标记调色板");
    }
    const int interval = FrameInterval(state);
    auto waitInterval = [&] { platform::waitMilliseconds(interval); };
    DrawingRun run(state, plan.strokeCount(), plan.frames(), [interval] { return interval; });
    const std::size_t phases = plan.phases.size();
    // The break in the stroke loop leaves that loop only; going carries the stop to the loop over
    // the phases.
    bool going = true;
    for (std::size_t k = 0; k < phases && going; ++k) {
        const ColourPhase& phase = plan.phases[k];
        run.setPhase("第" + std::to_string(k + 1) + "/" + std::to_string(phases) + "色 ");
        if (state.cancelRequested == 1 || !run.betweenMoves()) break;
        // The swatch: a click of its own, each half in a frame of its own, so that the page has
        // the colour before the first stroke's press.
        run.moveTo(swatchesOnScreen[static_cast<std::size_t>(phase.swatch)]);
        // A stop here comes after the move but before the press, so the swatch is not clicked.
        if (!run.betweenMoves(waitInterval)) break;
        waitInterval();
        platform::pressLeftButton();
        waitInterval();
        platform::releaseLeftButton();
        waitInterval();
        run.stepDone();
        run.stepDone();
        state.appendLog("换色：色块" + std::to_string(phase.swatch + 1));
        for (const LineStroke& stroke : phase.strokes)
            if (!(going = SendLineStroke(state, run, stroke, origin, interval))) break;
    }
    run.finish();
    state.appendLog("彩色图画已经画完，共用" + std::to_string(state.strokeCount) + "笔");
    // Cleared for the next drawing too, which would otherwise stop at its first phase.
    state.cancelRequested = 0;
}

}  // namespace drawtool
