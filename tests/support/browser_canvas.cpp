/*
 * Builds a web page that draws on a canvas with the left button, and turns the text the page posts
 * back into a CanvasReport. canvasPageStart opens the page and its script, and page() appends the
 * pointer handlers and the polling loop. BrowserCanvas hands that text and parse to its
 * ReportingPage, through which clear() and settled() work. The run number ties the two sides
 * together: when it changes, the page wipes its drawing and counts.
 */
#include "tests/support/browser_canvas.h"

#include <sstream>

namespace testsupport {

// Leaves the script element open, so the caller must append its own code and the closing tags.
// line() steps in whole pixels and includes both ends: from (0, 0) to (3, 1) it dots (0, 0), (1,
// 0), (2, 1) and (3, 1).
std::string canvasPageStart(int width, int height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; padding: 0; overflow: hidden; background: #fff; }
canvas { display: block; touch-action: none; }
</style></head><body><canvas id="c" width=")" + w + R"(" height=")" + h + R"("></canvas><script>
const W = )" + w + R"(, H = )" + h + R"(;
const g = document.getElementById('c').getContext('2d');
function dot(x, y) { g.fillRect(x, y, 1, 1); }
function line(x0, y0, x1, y1) {
  const dx = Math.abs(x1 - x0), dy = -Math.abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  let err = dx + dy;
  for (;;) {
    dot(x0, y0);
    if (x0 === x1 && y0 === y1) break;
    const e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}
function at(e) { return [Math.floor(e.clientX), Math.floor(e.clientY)]; }
)";
}

namespace {

// Every 200 ms the page asks for the run's number: a new number clears it. When anything
// changed and the pointer has rested for 400 ms, it posts "run presses releases offsetX offsetY"
// and its dark pixels.
std::string page(int width, int height, PageHeaviness heaviness) {
    const std::string every = std::to_string(heaviness.every), busy = std::to_string(heaviness.milliseconds);
    // `changed` drops before the pixels are read, so an event during the post raises it again and
    // brings another report; a failed request raises it too, for a retry at the next tick. Only
    // moves with the button held count towards `heavyEvery`.
    return canvasPageStart(width, height) + R"(
let held = false, lastX = 0, lastY = 0, presses = 0, releases = 0, offsetX = 'none', offsetY = 'none';
let changed = true, run = '0', lastEvent = 0, moves = 0;
const heavyEvery = )" + every + R"(, heavyMilliseconds = )" + busy + R"(;
function clear() { g.fillStyle = '#fff'; g.fillRect(0, 0, W, H); g.fillStyle = '#000'; presses = releases = 0; held = false; }
clear();
function note(e) {
  offsetX = Math.round(e.screenX - e.clientX); offsetY = Math.round(e.screenY - e.clientY); changed = true;
  lastEvent = performance.now();
}
addEventListener('pointerdown', e => {
  note(e); if (e.button !== 0) return;
  [lastX, lastY] = at(e); held = true; ++presses; dot(lastX, lastY);
});
addEventListener('pointermove', e => {
  note(e); if (!held) return;
  const [x, y] = at(e); line(lastX, lastY, x, y); lastX = x; lastY = y;
  if (heavyEvery > 0 && ++moves % heavyEvery === 0) {
    const until = performance.now() + heavyMilliseconds;
    while (performance.now() < until) {}
  }
});
addEventListener('pointerup', e => {
  note(e); if (e.button !== 0 || !held) return;
  const [x, y] = at(e); line(lastX, lastY, x, y); held = false; ++releases;
});
async function tick() {
  try {
    const wanted = (await (await fetch('/run')).text()).trim();
    if (wanted !== run) { run = wanted; clear(); changed = true; }
    // Only once the pointer rests: reading the canvas back must not hold up the drawing.
    if (changed && performance.now() - lastEvent > 400) {
      changed = false;
      const d = g.getImageData(0, 0, W, H).data, dark = [];
      for (let i = 0; i < W * H; ++i) if (d[4 * i] < 128) dark.push(i);
      await fetch('/report', { method: 'POST', body: run + ' ' + presses + ' ' + releases + ' ' + offsetX + ' ' +
                                                      offsetY + '\n' + dark.join(' ') });
    }
  } catch (e) { changed = true; }
  setTimeout(tick, 200);
}
tick();
</script></body></html>)";
}

CanvasReport parse(const std::string& body) {
    CanvasReport report;
    if (body.empty()) return report;
    report.body = body;
    std::istringstream in(body);
    // Read as words because the page sends "none" until its first pointer event; reading that into
    // an int would fail the stream and lose the pixel indices after it.
    std::string x, y;
    in >> report.run >> report.presses >> report.releases >> x >> y;
    report.seen = true;
    report.placed = x != "none";
    if (report.placed) {
        report.offsetX = std::stoi(x);
        report.offsetY = std::stoi(y);
    }
    // An index is y * width + x: on a canvas 300 wide, pixel (5, 2) arrives as 605.
    int index;
    while (in >> index) report.dark.insert(index);
    return report;
}
}  // namespace

BrowserCanvas::BrowserCanvas(int width, int height, PageHeaviness heaviness)
    : width_(width), height_(height), page_(page(width, height, heaviness), width + 20, height + 80, parse, {200, 200}) {}

BrowserCanvas::~BrowserCanvas() = default;

void BrowserCanvas::clear() {
    // The parked pointer leaves no mark, since moves draw only while a press is held.
    page_.startRun(screenPoint(width_ - 5, height_ - 5), [](const CanvasReport& p) { return p.dark.empty(); });
}

// The page counts a release only after a press it saw itself.
CanvasReport BrowserCanvas::settled(long releases) { return page_.settled(releases); }

}  // namespace testsupport
