// What every backend's screen does: its size, and a capture that holds what is shown.
#include <vector>

#include "platform/screen.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {

CONTRACT_CASE(TheSizeIsTheScreens) {
    const platform::Point extent = desktop.screenExtent();
    EXPECT_EQ(platform::screenSize(), (platform::ScreenSize{extent.x, extent.y}));
    const common::Picture screen = platform::captureScreen();
    EXPECT_EQ(screen.width(), extent.x);
    EXPECT_EQ(screen.height(), extent.y);
}

CONTRACT_CASE(ACaptureHoldsWhatIsShownAsBbggrr) {
    constexpr common::Colour kShown = 0xCC6633;  // 0x00BBGGRR
    desktop.showColour(10, 20, 30, 40, kShown);
    const common::Picture screen = platform::captureScreen();
    EXPECT_EQ(screen.pixel(10, 20), kShown);
    EXPECT_EQ(screen.pixel(39, 59), kShown);
    EXPECT_NE(screen.pixel(40, 60), kShown);
    EXPECT_NE(screen.pixel(9, 20), kShown);
}

}  // namespace

const std::vector<Case>& screenCases() { return caseTable(); }

}  // namespace contract
