// Drawing in colour on a browser canvas: Chromium on a fresh Xvfb under openbox shows a stand-in
// colour game (a palette of two rows of eleven swatches, three brush sizes, a 500 x 350 canvas
// of round-capped lines). The palette is found on a picture of the screen as 标记调色板 finds
// it, the widest brush is chosen, and three pictures are drawn with 彩色画图 at line mode's
// pacing: a flat cartoon of five colours (340 x 250), a photograph and a line drawing. The page
// posts its canvas back. For each: the time, the share of the picture's pixels whose canvas
// colour is the palette colour the reduction gave them (pixels within 1 px of a region's border,
// the picture's edge included, do not count; a channel may differ by 8), and the stray groups (8-connected groups of at least
// 4 painted pixels outside the picture's area). The last line is the cartoon's.
//
//     colour_drawing_bench [pictures folder] [screenshot.png]
//
// With a screenshot file, the game page with the cartoon drawn is written there.
#include <QImage>
#include <QString>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawtool/colour/colour_drawing.h"
#include "drawtool/colour/swatch_finding.h"
#include "drawtool/preparation/preparation.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/qt/picture_image.h"
#include "platform/screen.h"
#include "tests/support/colour_fidelity.h"
#include "tests/support/colour_game_page.h"
#include "tests/support/halved_picture.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_display.h"

namespace {
using Clock = std::chrono::steady_clock;
using testsupport::ColourGamePage;

constexpr int kLeft = 20, kTop = 20;  // the picture's top-left pixel on the canvas

struct Subject {
    std::string name;
    common::Picture picture;
};

common::Colour bgr(unsigned rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

// A flat cartoon of five colours with black outlines, 340 x 250: sky, a sun, grass, an apple
// and its leaf.
common::Picture cartoon() {
    common::Picture p(340, 250);
    const common::Colour sky = bgr(0x99D9EA), sun = bgr(0xFFF200), grass = bgr(0x22B14C), apple = bgr(0xED1C24),
                         leaf = bgr(0xB5E61D), black = 0;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 340; ++x) {
            common::Colour c = y < 170 ? sky : grass;
            auto in = [&](double cx, double cy, double rx, double ry) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                return dx * dx + dy * dy <= 1.0;
            };
            auto ring = [&](double cx, double cy, double rx, double ry, double t) {
                return in(cx, cy, rx + t, ry + t) && !in(cx, cy, rx, ry);
            };
            if (in(270, 55, 35, 35)) c = sun;
            if (in(150, 150, 70, 65)) c = apple;
            if (in(175, 70, 30, 14)) c = leaf;
            if (ring(150, 150, 70, 65, 2.5) || ring(175, 70, 30, 14, 2.0) || std::abs(y - 170) <= 1) c = black;
            if (x >= 146 && x <= 151 && y >= 60 && y <= 88) c = black;  // the stem
            p.setPixel(x, y, c);
        }
    return p;
}

Subject loaded(const std::string& folder, const std::string& file, const std::string& name, bool halve) {
    drawtool::DrawToolState state;
    state.picturePath = folder + "/" + file;
    common::Picture picture;
    drawtool::LoadPicture(state, picture);
    if (picture.empty()) throw std::runtime_error("cannot read " + state.picturePath);
    if (halve) picture = testsupport::Halved(picture);
    return {name, picture};
}

struct Figures : testsupport::ColourFidelity {
    double seconds = 0;
    int phases = 0, strokes = 0;
};

void click(platform::Point p) {
    platform::setCursorPosition(p);
    platform::waitMilliseconds(50);
    platform::pressLeftButton();
    platform::waitMilliseconds(30);
    platform::releaseLeftButton();
    platform::waitMilliseconds(50);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ZORVEX_BENCH_PICTURES;
    const std::string screenshot = argc > 2 ? argv[2] : "";
    testsupport::XvfbDisplay display(1280, 800);
    testsupport::WindowManager windowManager;
    platform::openBackend(platform::BackendKind::X11);
    int status = 0;
    try {
        const std::vector<Subject> subjects = {
            {"cartoon (5 colours)", cartoon()},
            loaded(folder, "house.jpg", "photograph", true),
            loaded(folder, "fish.jpg", "line drawing", false),
        };
        ColourGamePage game;
        // The palette marked on a picture of the screen, a few pixels round it as a player drags.
        const platform::Rect area = game.paletteArea();
        const common::Picture screen = platform::captureScreen();
        const int left = area.left - 5, top = area.top - 5;
        common::Picture marked(area.width() + 10, area.height() + 10);
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (screen.contains(left + x, top + y)) marked.setPixel(x, y, screen.pixel(left + x, top + y));
        const drawtool::SwatchSearch found = drawtool::FindSwatches(marked);
        std::printf("palette: %zu swatches found%s%s\n", found.swatches.size(), found.problem.empty() ? "" : ": ",
                    found.problem.c_str());
        if (!found.problem.empty()) throw std::runtime_error("the palette was not found");
        drawtool::ColourSettings colours;
        std::vector<platform::Point> swatchesOnScreen;
        for (const drawtool::FoundSwatch& s : found.swatches) {
            colours.swatches.push_back({{left + s.centre.x, top + s.centre.y}, s.colour});
            swatchesOnScreen.push_back({left + s.centre.x, top + s.centre.y});
        }
        // The widest of the game's brushes fills.
        colours.brushWidth = ColourGamePage::kBrushSizes[2];
        click(game.brushButton(2));
        std::printf("brush width %d px, frames of 16 ms (a position every 24 ms while the button is held)\n",
                    colours.brushWidth);

        Figures cartoonFigures;
        for (const Subject& subject : subjects) {
            game.clear();
            drawtool::DrawToolState state;
            state.frameMilliseconds = 16;
            const platform::Point origin = game.canvasPoint(kLeft, kTop);
            const auto planStart = Clock::now();
            const drawtool::ColourPlan plan = drawtool::PlanColourDrawingAt(state, subject.picture, colours, origin);
            const double planSeconds = std::chrono::duration<double>(Clock::now() - planStart).count();
            const auto start = Clock::now();
            drawtool::DrawInColour(state, plan, swatchesOnScreen, origin);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            const long releases = state.strokeCount + static_cast<long>(plan.phases.size());
            const common::Picture canvas = game.settled(releases);
            Figures f;
            static_cast<testsupport::ColourFidelity&>(f) = testsupport::MeasureColourCanvas(plan.preview, canvas, kLeft, kTop);
            f.seconds = seconds;
            f.phases = static_cast<int>(plan.phases.size());
            f.strokes = plan.strokeCount();
            std::printf("%s: %d x %d, %d colours, %d strokes, %lld frames waited, plan %.2f s\n", subject.name.c_str(),
                        subject.picture.width(), subject.picture.height(), f.phases, f.strokes,
                        static_cast<long long>(plan.frames()), planSeconds);
            std::printf("  colour drawing on a browser canvas: %.1f s, %.1f%% of pixels in their palette colour "
                        "(%ld counted), %d stray\n",
                        f.seconds, f.share, f.counted, f.stray);
            std::fflush(stdout);
            if (&subject == &subjects.front()) {
                cartoonFigures = f;
                if (!screenshot.empty()) {
                    // The page from the palette's corner to the canvas's far corner.
                    const common::Picture shot = platform::captureScreen();
                    const platform::Point end = game.canvasPoint(ColourGamePage::kCanvasWidth, ColourGamePage::kCanvasHeight);
                    const int x0 = area.left - 10, y0 = area.top - 10;
                    common::Picture page(end.x + 10 - x0, end.y + 10 - y0);
                    for (int y = 0; y < page.height(); ++y)
                        for (int x = 0; x < page.width(); ++x)
                            if (shot.contains(x0 + x, y0 + y)) page.setPixel(x, y, shot.pixel(x0 + x, y0 + y));
                    if (!platform::qt::toImage(page).save(QString::fromStdString(screenshot)))
                        std::fprintf(stderr, "cannot write %s\n", screenshot.c_str());
                }
            }
        }
        std::printf("colour drawing on a browser canvas: %.1f s, %.1f%% of pixels in their palette colour, %d stray\n",
                    cartoonFigures.seconds, cartoonFigures.share, cartoonFigures.stray);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colour_drawing_bench: %s\n", error.what());
        status = 1;
    }
    platform::closeBackend();
    return status;
}
