/*
 * Takes the screen size and the tool's window at the moment of the call; without a callback the
 * empty rectangle excludes nothing.
 */
#include "drawtool/tracing/drawing_area.h"

#include "platform/screen.h"

namespace drawtool {

DrawingArea DrawingArea::now(const DrawToolState& state) {
    const platform::ScreenSize size = platform::screenSize();
    return DrawingArea(ScreenRect{0, 0, size.width, size.height},
                       state.ownWindowArea ? state.ownWindowArea() : ScreenRect{});
}

}  // namespace drawtool
