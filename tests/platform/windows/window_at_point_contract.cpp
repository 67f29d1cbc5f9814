// What every backend answers for the window under a point of the screen and the class the
// system gives it: the deepest shown window there, and its own class or its nearest ancestor's.
#include <optional>
#include <vector>

#include "platform/window_placement.h"
#include "platform/windows.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {
using platform::WindowHandle;

// A point inside a window, dx, dy from its top-left corner (a child's rectangle is its inside).
platform::Point inside(WindowHandle window, int dx, int dy) {
    const std::optional<platform::Rect> r = platform::windowRect(window);
    EXPECT_TRUE(r.has_value());
    return r ? platform::Point{r->left + dx, r->top + dy} : platform::Point{};
}

WindowHandle at(platform::Point p) { return platform::windowFromPoint(p.x, p.y); }

CONTRACT_CASE(TheDeepestShownWindowIsAtAPoint) {
    const WindowHandle outer = desktop.showWindow(0, 100, 80, 160, 120, 0x808080, "OuterClass");
    const WindowHandle middle = desktop.showWindow(outer, 10, 10, 60, 40, 0x00FF00);
    const WindowHandle inner = desktop.showWindow(middle, 20, 10, 12, 12, 0xFF0000, "InnerClass");

    EXPECT_EQ(at(inside(inner, 0, 0)), inner);
    EXPECT_EQ(at(inside(inner, 11, 11)), inner);
    EXPECT_EQ(at(inside(middle, 2, 2)), middle);
    EXPECT_EQ(at(inside(middle, 59, 39)), middle);
    EXPECT_EQ(at(inside(middle, 60, 40)), outer);
}

CONTRACT_CASE(TheClassIsTheWindowsOwnElseTheNearestAncestors) {
    const WindowHandle outer = desktop.showWindow(0, 100, 80, 160, 120, 0x808080, "GameFlashPlayerHost");
    const WindowHandle middle = desktop.showWindow(outer, 10, 10, 60, 40, 0x00FF00);
    const WindowHandle deeper = desktop.showWindow(middle, 1, 1, 20, 20, 0x0000FF);
    const WindowHandle named = desktop.showWindow(middle, 30, 5, 12, 12, 0xFF0000, "InnerClass");

    EXPECT_EQ(platform::windowClassOrAncestors(outer), "GameFlashPlayerHost");
    EXPECT_EQ(platform::windowClassOrAncestors(middle), "GameFlashPlayerHost");
    EXPECT_EQ(platform::windowClassOrAncestors(deeper), "GameFlashPlayerHost");
    EXPECT_EQ(platform::windowClassOrAncestors(named), "InnerClass");
    EXPECT_EQ(platform::windowClassName(middle), "");
}

CONTRACT_CASE(TheTopmostOfOverlappingWindowsIsAtAPoint) {
    // Each top-level window is filled by a child: a framed window's rectangle counts its frame.
    const WindowHandle below = desktop.showWindow(0, 300, 200, 100, 100, 0x808080, "Below");
    const WindowHandle belowInside = desktop.showWindow(below, 0, 0, 100, 100, 0x808080);
    const WindowHandle above = desktop.showWindow(0, 340, 240, 100, 100, 0x404040, "Above");
    const WindowHandle aboveInside = desktop.showWindow(above, 0, 0, 100, 100, 0x404040);
    // Where only the first lies, and where the second covers it.
    EXPECT_EQ(at(inside(belowInside, 5, 5)), belowInside);
    EXPECT_EQ(at(inside(aboveInside, 5, 5)), aboveInside);
    EXPECT_EQ(platform::windowClassOrAncestors(at(inside(aboveInside, 5, 5))), "Above");
}

CONTRACT_CASE(OverNoWindowAndForAVanishedOneTheAnswersAreEmpty) {
    const platform::Point corner = desktop.screenExtent();
    EXPECT_EQ(platform::windowFromPoint(corner.x - 1, corner.y - 1), 0u);
    EXPECT_EQ(platform::windowFromPoint(-5, -5), 0u);

    const WindowHandle gone = desktop.showWindow(0, 100, 80, 50, 50, 0x808080, "Gone");
    desktop.destroyWindow(gone);
    EXPECT_EQ(platform::windowClassOrAncestors(gone), "");
    EXPECT_EQ(platform::windowClassOrAncestors(0), "");
}

}  // namespace

const std::vector<Case>& windowAtPointCases() { return caseTable(); }

}  // namespace contract
