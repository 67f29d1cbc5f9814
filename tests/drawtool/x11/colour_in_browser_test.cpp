// 彩色画图 into a stand-in colour game in Chromium under openbox: the palette found on the
// screen as 标记调色板 finds it, the game's widest brush chosen, a small flat picture drawn with
// a click on each colour's swatch, and the canvas read back: its pixels in the colours the
// reduction gave them, nothing painted beside the picture, and F2 between two colours ends the
// drawing with the button up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "drawtool/colour/colour_drawing.h"
#include "drawtool/colour/swatch_finding.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "tests/support/colour_fidelity.h"
#include "tests/support/colour_game_page.h"
#include "tests/support/x11_backend_environment.h"

namespace colourbrowser {
namespace {

using testsupport::ColourGamePage;

const auto* environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(1280, 800, testsupport::Desktop::Openbox));

constexpr int kLeft = 30, kTop = 30;

common::Colour bgr(unsigned rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

// The canvas may round a colour by a step or two.
bool looksLike(common::Colour canvas, common::Colour meant) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((canvas >> shift) & 0xFF) - static_cast<int>((meant >> shift) & 0xFF)) > 8)
            return false;
    return true;
}

// Three colours on the canvas's white: an orange field, a blue disc in it, a green band below.
common::Picture flatPicture() {
    common::Picture p(160, 110);
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 160; ++x) {
            common::Colour c = y < 80 ? bgr(0xFF7F27) : bgr(0x22B14C);
            if ((x - 60) * (x - 60) + (y - 40) * (y - 40) <= 25 * 25) c = bgr(0x3F48CC);
            p.setPixel(x, y, c);
        }
    return p;
}

class ColourInBrowser : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = std::make_unique<ColourGamePage>();
        // The palette on a picture of the screen, a few pixels round it as a player drags.
        const platform::Rect area = game_->paletteArea();
        const common::Picture screen = platform::captureScreen();
        const int left = area.left - 6, top = area.top - 6;
        common::Picture marked(area.width() + 12, area.height() + 12);
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (screen.contains(left + x, top + y)) marked.setPixel(x, y, screen.pixel(left + x, top + y));
        const drawtool::SwatchSearch found = drawtool::FindSwatches(marked);
        ASSERT_EQ(found.problem, "");
        ASSERT_EQ(found.swatches.size(), ColourGamePage::paletteColours().size());
        for (std::size_t i = 0; i < found.swatches.size(); ++i) {
            const auto& s = found.swatches[i];
            ASSERT_EQ(s.colour, bgr(ColourGamePage::paletteColours()[i])) << i;
            colours_.swatches.push_back({{left + s.centre.x, top + s.centre.y}, s.colour});
            onScreen_.push_back({left + s.centre.x, top + s.centre.y});
        }
        colours_.brushWidth = ColourGamePage::kBrushSizes[2];
        platform::setCursorPosition(game_->brushButton(2));
        platform::waitMilliseconds(50);
        platform::pressLeftButton();
        platform::waitMilliseconds(30);
        platform::releaseLeftButton();
        platform::waitMilliseconds(100);
    }
    static void TearDownTestSuite() { game_.reset(); }

    static inline std::unique_ptr<ColourGamePage> game_;
    static inline drawtool::ColourSettings colours_;
    static inline std::vector<platform::Point> onScreen_;
};

TEST_F(ColourInBrowser, TheCanvasHoldsThePictureInThePalettesColoursAndNothingBeside) {
    ASSERT_TRUE(game_);
    game_->clear();
    drawtool::DrawToolState state;
    const platform::Point origin = game_->canvasPoint(kLeft, kTop);
    const drawtool::ColourPlan plan = drawtool::PlanColourDrawingAt(state, flatPicture(), colours_, origin);
    ASSERT_EQ(plan.phases.size(), 3u);
    drawtool::DrawInColour(state, plan, onScreen_, origin);
    EXPECT_FALSE(platform::leftButtonHeld());
    const common::Picture canvas = game_->settled(state.strokeCount + static_cast<long>(plan.phases.size()));
    const testsupport::ColourFidelity f = testsupport::MeasureColourCanvas(plan.preview, canvas, kLeft, kTop);
    EXPECT_GE(f.share, 95.0) << f.counted << " pixels counted";
    EXPECT_EQ(f.stray, 0);
    EXPECT_TRUE(looksLike(canvas.pixel(kLeft + 60, kTop + 40), bgr(0x3F48CC))) << "the disc in blue";
    EXPECT_TRUE(looksLike(canvas.pixel(kLeft + 140, kTop + 20), bgr(0xFF7F27))) << "the field in orange";
    EXPECT_TRUE(looksLike(canvas.pixel(kLeft + 80, kTop + 96), bgr(0x22B14C))) << "the band in green";
}

TEST_F(ColourInBrowser, F2BetweenTwoColoursEndsTheDrawingWithTheButtonUp) {
    ASSERT_TRUE(game_);
    game_->clear();
    drawtool::DrawToolState state;
    const platform::Point origin = game_->canvasPoint(kLeft, kTop);
    const drawtool::ColourPlan plan = drawtool::PlanColourDrawingAt(state, flatPicture(), colours_, origin);
    const std::size_t firstColour = plan.phases.front().strokes.size();
    state.log = [&](const std::string& line) {
        if (line == "开始画第" + std::to_string(firstColour) + "笔") state.cancelRequested = 1;
    };
    drawtool::DrawInColour(state, plan, onScreen_, origin);
    EXPECT_FALSE(platform::leftButtonHeld());
    EXPECT_EQ(state.strokeCount, static_cast<int>(firstColour));
    const common::Picture canvas = game_->settled(state.strokeCount + 1);
    EXPECT_TRUE(looksLike(canvas.pixel(kLeft + 140, kTop + 20), bgr(0xFF7F27))) << "the first colour is drawn";
    EXPECT_TRUE(looksLike(canvas.pixel(kLeft + 60, kTop + 40), common::kWhite)) << "the disc's colour is not";
}

}  // namespace
}  // namespace colourbrowser
