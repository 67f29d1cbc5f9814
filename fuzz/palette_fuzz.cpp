// fuzz_palette: what drawing in colour reads from outside. The input is read as a palette setting
// (written back and read again, it is the same list) and as a small picture of a marked palette
// (its first two bytes the size, then three bytes a pixel, over again): the swatches found lie in
// the picture with their colours, a brush found is no wider than the picture, and the picture
// reduced to them and planned stays inside it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "drawtool/colour/fill_plan.h"
#include "drawtool/colour/palette.h"
#include "drawtool/colour/swatch_finding.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void paletteText(std::string_view text) {
    const auto swatches = drawtool::parsePaletteText(text);
    if (!swatches) return;
    check(drawtool::parsePaletteText(drawtool::paletteText(*swatches)) == swatches);
}

void markedPicture(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return;
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 48, brush = 1 + data[2] % 12;
    const std::uint8_t* pixels = data + 3;
    const std::size_t count = size - 3;
    common::Picture picture(width, height);
    for (int i = 0; i < width * height; ++i) {
        const std::size_t at = (static_cast<std::size_t>(i) * 3) % count;
        picture.setPixel(i % width, i / width,
                         pixels[at] | (pixels[(at + 1) % count] << 8) | (pixels[(at + 2) % count] << 16));
    }
    const drawtool::SwatchSearch found = drawtool::FindSwatches(picture);
    std::vector<common::Colour> palette;
    for (const drawtool::FoundSwatch& s : found.swatches) {
        check(s.cell.left >= 0 && s.cell.top >= 0 && s.cell.left + s.cell.width <= width &&
              s.cell.top + s.cell.height <= height);
        check(s.cell.contains(s.centre));
        check(s.colour == picture.pixel(s.centre.x, s.centre.y));
        palette.push_back(s.colour);
    }
    check(found.problem.empty() == (found.swatches.size() >= 8 && found.swatches.size() <= 64));
    if (const auto widest = drawtool::FindWidestBrush(picture)) check(*widest >= 1 && *widest <= width);
    if (palette.empty()) palette = {0x000000, 0x0000FF};
    drawtool::PixelMask everywhere(width, height), lines(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            everywhere.set(x, y);
            if ((picture.pixel(x, y) & 0xFF) < 40) lines.set(x, y);
        }
    const drawtool::ColourPlan plan =
        drawtool::PlanColourDrawing(picture, lines, palette, common::kWhite, brush, everywhere);
    check(plan.preview.width() == width && plan.preview.height() == height);
    for (const drawtool::ColourPhase& phase : plan.phases) {
        check(phase.swatch >= 0 && static_cast<std::size_t>(phase.swatch) < palette.size());
        for (const drawtool::LineStroke& stroke : phase.strokes) {
            check(!stroke.vertices.empty());
            for (const auto& p : stroke.vertices) check(p.x >= 0 && p.y >= 0 && p.x < width && p.y < height);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    paletteText(std::string_view(reinterpret_cast<const char*>(data), size));
    markedPicture(data, size);
    return 0;
}
