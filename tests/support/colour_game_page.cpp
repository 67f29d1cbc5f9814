/*
 * Builds the page of a small drawing game and turns what it posts back into screen positions and a
 * picture. The same layout constants feed the HTML and the C++ geometry, so the points handed to a
 * test match what the page shows. The page polls for a run name, wipes its canvas when the name
 * changes and posts its state once the pointer rests; parse splits that text, and settled decodes
 * its pixels.
 */
#include "tests/support/colour_game_page.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

// Where things lie in the page (client pixels): the palette's frame, each swatch 22 px with
// 4 px gaps; the brush buttons to its right; the canvas below.
constexpr int kPaletteLeft = 10, kPaletteTop = 10, kSwatch = 22, kGap = 4, kColumns = 11, kRows = 2;
// One gap leads and one follows each swatch: 4 + 11 * 26 = 290 wide and 4 + 2 * 26 = 56 high,
// which puts the canvas top at 10 + 56 + 14 = 80.
constexpr int kPaletteWidth = kGap + kColumns * (kSwatch + kGap), kPaletteHeight = kGap + kRows * (kSwatch + kGap);
constexpr int kBrushLeft = kPaletteLeft + kPaletteWidth + 12, kBrushSize = 30;
constexpr int kCanvasLeft = 10, kCanvasTop = kPaletteTop + kPaletteHeight + 14;

// The buffer just fits the sign, six digits and the terminator, so rgb must stay within 0xFFFFFF.
std::string hex(unsigned rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb);
    return text;
}

std::string page() {
    std::string swatches, brushes;
    const auto& colours = ColourGamePage::paletteColours();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Positions are relative to the palette's frame: index 12 is column 1, row 1, at left 30
        // and top 30.
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        swatches += "<div class=s data-c='" + hex(colours[i]) + "' style='left:" +
                    std::to_string(kGap + column * (kSwatch + kGap)) + "px;top:" +
                    std::to_string(kGap + row * (kSwatch + kGap)) + "px;background:" + hex(colours[i]) + "'></div>";
    }
    // These lie in page coordinates, 36 px apart at 312, 348 and 384. brushButton repeats the same
    // step, so the two must change together.
    for (int i = 0; i < 3; ++i) {
        const int size = ColourGamePage::kBrushSizes[i];
        brushes += "<div class=b data-w='" + std::to_string(size) + "' style='left:" +
                   std::to_string(kBrushLeft + i * (kBrushSize + 6)) + "px'><i style='width:" + std::to_string(size) +
                   "px;height:" + std::to_string(size) + "px'></i></div>";
    }
    const std::string w = std::to_string(ColourGamePage::kCanvasWidth), h = std::to_string(ColourGamePage::kCanvasHeight);
    // The script reports only when something changed and the last pointer event is over 400 ms
    // old, so a stroke under way is not read back; a failed fetch sets the flag again for the next
    // tick. Its screen offsets stay 'none' until a pointer event supplies them. Setting bit 24 and
    // slicing off the first digit keeps leading zeros, so each pixel takes six lowercase digits.
    return R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; padding: 0; overflow: hidden; background: #e8e8e8; }
#p { position: absolute; left: )" + std::to_string(kPaletteLeft) + "px; top: " + std::to_string(kPaletteTop) +
           "px; width: " + std::to_string(kPaletteWidth) + "px; height: " + std::to_string(kPaletteHeight) +
           R"(px; background: #9a9a9a; }
.s { position: absolute; width: )" + std::to_string(kSwatch) + "px; height: " + std::to_string(kSwatch) + R"(px; }
.b { position: absolute; top: )" + std::to_string(kPaletteTop) + "px; width: " + std::to_string(kBrushSize) +
           "px; height: " + std::to_string(kBrushSize) + R"(px; background: #fafafa; display: flex;
     align-items: center; justify-content: center; }
.b i { display: block; border-radius: 50%; background: #000; }
canvas { position: absolute; left: )" + std::to_string(kCanvasLeft) + "px; top: " + std::to_string(kCanvasTop) +
           R"(px; touch-action: none; }
</style></head><body><div id=p>)" + swatches + "</div>" + brushes + R"(<canvas id=c width=")" + w +
           R"(" height=")" + h + R"("></canvas><script>
const W = )" + w + ", H = " + h + R"(;
const c = document.getElementById('c'), g = c.getContext('2d');
let colour = '#000000', width = 3, held = false, lastX = 0, lastY = 0, releases = 0;
let offsetX = 'none', offsetY = 'none', changed = true, run = '0', lastEvent = 0;
function clear() { g.fillStyle = '#fff'; g.fillRect(0, 0, W, H); releases = 0; held = false; }
clear();
function at(e) { const r = c.getBoundingClientRect(); return [e.clientX - r.left + 0.5, e.clientY - r.top + 0.5]; }
function note(e) {
  offsetX = Math.round(e.screenX - e.clientX); offsetY = Math.round(e.screenY - e.clientY); changed = true;
  lastEvent = performance.now();
}
function segment(x0, y0, x1, y1) {
  g.strokeStyle = colour; g.lineWidth = width; g.lineCap = 'round'; g.lineJoin = 'round';
  g.beginPath(); g.moveTo(x0, y0); g.lineTo(x1, y1); g.stroke();
}
addEventListener('pointerdown', e => {
  note(e); if (e.button !== 0) return;
  const t = e.target;
  if (t.classList && t.classList.contains('s')) { colour = t.dataset.c; return; }
  const b = t.closest && t.closest('.b');
  if (b) { width = +b.dataset.w; return; }
  if (t !== c) return;
  [lastX, lastY] = at(e); held = true; segment(lastX, lastY, lastX, lastY);
});
addEventListener('pointermove', e => {
  note(e); if (!held) return;
  const [x, y] = at(e); segment(lastX, lastY, x, y); lastX = x; lastY = y;
});
addEventListener('pointerup', e => {
  note(e); if (e.button !== 0) return;
  if (held) { const [x, y] = at(e); segment(lastX, lastY, x, y); held = false; }
  ++releases;
});
async function tick() {
  try {
    const wanted = (await (await fetch('/run')).text()).trim();
    if (wanted !== run) { run = wanted; clear(); changed = true; }
    if (changed && performance.now() - lastEvent > 400) {
      changed = false;
      const d = g.getImageData(0, 0, W, H).data, hex = new Array(W * H);
      for (let i = 0; i < W * H; ++i)
        hex[i] = ((1 << 24) | (d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2]).toString(16).slice(1);
      await fetch('/report', { method: 'POST', body: run + ' ' + releases + ' ' + offsetX + ' ' + offsetY + '\n' +
                                                      hex.join('') });
    }
  } catch (e) { changed = true; }
  setTimeout(tick, 200);
}
tick();
</script></body></html>)";
}

}  // namespace

// The index decides the place: 0xFFFFFF at index 11 opens the second row. The frame has room for
// 22 swatches.
const std::vector<unsigned>& ColourGamePage::paletteColours() {
    static const std::vector<unsigned> colours{
        0x000000, 0x7F7F7F, 0x880015, 0xED1C24, 0xFF7F27, 0xFFF200, 0x22B14C, 0x00A2E8, 0x3F48CC, 0xA349A4, 0xB97A57,
        0xFFFFFF, 0xC3C3C3, 0xFFAEC9, 0xFFC90E, 0xEFE4B0, 0xB5E61D, 0x99D9EA, 0x7092BE, 0xC8BFE7, 0x4A2A0A, 0x0B5D1E,
    };
    return colours;
}

// page_ is declared before canvasX_ and canvasY_, so its offsets can be read in their
// initialisers.
ColourGamePage::ColourGamePage()
    : page_(page(), kCanvasLeft + kCanvasWidth + 40, kCanvasTop + kCanvasHeight + 60, parse, {300, 300}),
      canvasX_(page_.offsetX() + kCanvasLeft),
      canvasY_(page_.offsetY() + kCanvasTop) {}

ColourGamePage::~ColourGamePage() = default;

platform::Rect ColourGamePage::paletteArea() const {
    return {page_.offsetX() + kPaletteLeft, page_.offsetY() + kPaletteTop, page_.offsetX() + kPaletteLeft + kPaletteWidth,
            page_.offsetY() + kPaletteTop + kPaletteHeight};
}

// The centre of the button, in screen coordinates: for i = 1, the page's offset plus (363, 25). i
// runs from 0 to 2.
platform::Point ColourGamePage::brushButton(int i) const {
    return {page_.offsetX() + kBrushLeft + i * (kBrushSize + 6) + kBrushSize / 2, page_.offsetY() + kPaletteTop + kBrushSize / 2};
}

void ColourGamePage::clear() {
    // A blank canvas reads as nothing but 'f', since the script writes lowercase digits. Zero
    // releases rules out a report of the earlier drawing's clicks.
    page_.startRun(canvasPoint(kCanvasWidth - 5, kCanvasHeight - 5), [](const Report& p) {
        return p.releases == 0 && p.pixels.find_first_not_of('f') == std::string::npos;
    });
}

// The page counts every left-button release, so clicks on swatches and brush sizes belong in
// `releases` as well as strokes.
common::Picture ColourGamePage::settled(long releases) {
    const Report last = page_.settled(releases);
    common::Picture canvas(kCanvasWidth, kCanvasHeight);
    // A whole canvas is 500 * 350 * 6 = 1050000 digits; the loop below relies on that length.
    if (last.pixels.size() != static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight * 6)
        throw std::runtime_error("the page's canvas did not come back whole");
    for (int i = 0; i < kCanvasWidth * kCanvasHeight; ++i) {
        const unsigned rgb = static_cast<unsigned>(std::stoul(last.pixels.substr(static_cast<std::size_t>(i) * 6, 6), nullptr, 16));
        // Swaps red and blue, as a Picture colour has red in its low byte: 0xED1C24 becomes
        // 0x241CED.
        canvas.setPixel(i % kCanvasWidth, i / kCanvasWidth, ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    }
    return canvas;
}

// An empty body gives a report with seen still false. Otherwise the fields are split at white
// space, the line break before the pixels included, so the run name must be one word.
ColourGamePage::Report ColourGamePage::parse(const std::string& body) {
    Report report;
    if (body.empty()) return report;
    report.body = body;
    std::istringstream in(body);
    std::string x, y;
    in >> report.run >> report.releases >> x >> y >> report.pixels;
    report.seen = true;
    report.placed = x != "none";
    // The page sets both offsets together, so testing x is enough to keep "none" away from stoi,
    // which would throw.
    if (report.placed) {
        report.offsetX = std::stoi(x);
        report.offsetY = std::stoi(y);
    }
    return report;
}

}  // namespace testsupport
