/*
 * Draws text lines in Chromium and cuts each one out of a screenshot. One page stays loaded and
 * polls the loopback server; show() splits its lines into screenfuls, and showPage() publishes
 * each as a numbered batch, waits until the page posts that number back, takes the screen until it
 * is still and copies the rectangles. batch_ and the last body posted to /shown form the
 * handshake, so one batch has to finish before the next is published.
 */
#include "tests/support/browser_text_lines.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/screen.h"
#include "tests/support/browser_window.h"
#include "tests/support/http_server.h"

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMargin = 8;      // CSS px from the page's top left to the first line
// The page lays its lines out with this value and showPage() cuts with it, so both grids keep the
// same step.
constexpr int kGap = 6;         // white between lines
constexpr int kBrowserTop = 80;  // what Chromium's own frame may take above the page

// Every 100 ms the page asks for the batch; a new one replaces its lines, and once they are
// drawn (two frames later) it posts the batch's number to /shown.
const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; padding: 0; overflow: hidden; background: #fff; }
.q { position: absolute; background: #fef89a; color: #000; white-space: nowrap; overflow: hidden;
     box-sizing: border-box; padding-left: 3px; }
</style></head><body><div id="lines"></div><script>
let batch = '';
async function tick() {
  try {
    const b = await (await fetch('/batch', { cache: 'no-store' })).json();
    if (String(b.id) !== batch) {
      const box = document.getElementById('lines');
      box.textContent = '';
      b.lines.forEach((text, i) => {
        const d = document.createElement('div');
        d.className = 'q';
        d.style.font = b.size + 'px "' + b.family + '"';
        d.style.lineHeight = b.height + 'px';
        d.style.left = (b.margin + (i % b.columns) * (b.width + b.gap)) + 'px';
        d.style.top = (b.margin + Math.floor(i / b.columns) * (b.height + b.gap)) + 'px';
        d.style.width = b.width + 'px';
        d.style.height = b.height + 'px';
        d.textContent = text;
        box.appendChild(d);
      });
      await document.fonts.ready;
      await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
      batch = String(b.id);
      await fetch('/shown', { method: 'POST', body: batch });
    }
  } catch (e) {}
  setTimeout(tick, 100);
}
tick();
</script></body></html>)";

// Quotes text for the batch's JSON. The cast to unsigned keeps UTF-8 bytes from 0x80 up out of the
// control character branch, where a signed char would put them as negative numbers; they pass
// unchanged.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The top left of the first line: the first field-coloured pixel with none left of it or above.
bool findFirstLine(const common::Picture& screen, int& left, int& top) {
    // Rows go from the top, so anything in the field colour above the page's lines would be taken
    // for the first line. Without a hit, left and top stay as they were.
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == kQuestionFieldColour && (x == 0 || screen.pixel(x - 1, y) != kQuestionFieldColour) &&
                (y == 0 || screen.pixel(x, y - 1) != kQuestionFieldColour)) {
                left = x;
                top = y;
                return true;
            }
    return false;
}

}  // namespace

BrowserTextLines::BrowserTextLines(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight), server_(std::make_unique<HttpServer>()) {
    server_->add("/lines.html", respond(kPage));
    // Batch 0 is empty, yet its id differs from the page's initial empty string, so the page posts
    // "0" once it runs. The constructor waits for that; real batches count from 1.
    server_->add("/batch", respond(R"({"id":0,"lines":[]})", "application/json"));
    server_->add("/shown", respond("ok", "text/plain"));
    browser_ = std::make_unique<BrowserWindow>(server_->url("/lines.html"), 0, 0, screenWidth, screenHeight);
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (server_->lastRequestBody("/shown") != "0") {
        if (Clock::now() > deadline) throw std::runtime_error("the text line page never came up: did Chromium start?");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Defined here because the header only declares HttpServer and BrowserWindow, and unique_ptr needs
// the whole types to delete them. Members go in reverse order, so Chromium ends before the server
// it polls.
BrowserTextLines::~BrowserTextLines() = default;

std::vector<common::Picture> BrowserTextLines::show(const BrowserTextStyle& style, const std::vector<std::string>& lines,
                                                    int lineWidth, int lineHeight) {
    // A 1920 px wide screen with 300 px lines gives 1904 / 306 = 6 columns; 1080 px high with 24
    // px lines gives 984 / 30 = 32 rows, so 192 lines a page. The minimum of 1 keeps the loop's
    // step above zero when a line is larger than the screen.
    const int columns = std::max(1, (screenWidth_ - 2 * kMargin) / (lineWidth + kGap));
    const int rows = std::max(1, (screenHeight_ - kBrowserTop - 2 * kMargin) / (lineHeight + kGap));
    const std::size_t perPage = static_cast<std::size_t>(columns) * rows;
    std::vector<common::Picture> pictures;
    // At 192 a page, 400 lines make pages of 192, 192 and 16; no lines make no page and an empty
    // result.
    for (std::size_t first = 0; first < lines.size(); first += perPage) {
        const std::vector<std::string> page(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                            lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), first + perPage)));
        for (auto& picture : showPage(style, page, lineWidth, lineHeight, columns)) pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::vector<common::Picture> BrowserTextLines::showPage(const BrowserTextStyle& style, const std::vector<std::string>& lines,
                                                        int lineWidth, int lineHeight, int columns) {
    // A fresh number for each call makes the page redraw even when the lines are the same as
    // before.
    const std::string id = std::to_string(++batch_);
    std::string json = "{\"id\":" + id + ",\"family\":" + jsonString(style.family) +
                       ",\"size\":" + std::to_string(style.pixelSize) + ",\"width\":" + std::to_string(lineWidth) +
                       ",\"height\":" + std::to_string(lineHeight) + ",\"columns\":" + std::to_string(columns) +
                       ",\"margin\":" + std::to_string(kMargin) + ",\"gap\":" + std::to_string(kGap) + ",\"lines\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) json += (i ? "," : "") + jsonString(lines[i]);
    json += "]}";
    server_->add("/batch", respond(json, "application/json"));
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (server_->lastRequestBody("/shown") != id) {
        if (Clock::now() > deadline) throw std::runtime_error("the text line page did not show batch " + id);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The frame the page waited for is drawn; give the compositor a moment to put it on the screen,
    // then take the screen until two shots agree.
    common::Picture screen, again;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    screen = platform::captureScreen();
    // Each new shot is compared with the one before it. If no two agree in 20 rounds, the last
    // shot is used and the checks below decide whether the lines are there.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        again = platform::captureScreen();
        if (again == screen) break;
        screen = std::move(again);
    }
    int left = 0, top = 0;
    if (!findFirstLine(screen, left, top)) throw std::runtime_error("the text lines are not on the screen");
    std::vector<common::Picture> pictures;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int x0 = left + static_cast<int>(i % columns) * (lineWidth + kGap);
        const int y0 = top + static_cast<int>(i / columns) * (lineHeight + kGap);
        // The far corner is tested first, so the pixel reads after it stay inside the shot. Both
        // left corners must show the field colour; the 3 px padding keeps the text's start away
        // from them.
        if (!screen.contains(x0 + lineWidth - 1, y0 + lineHeight - 1) || screen.pixel(x0, y0) != kQuestionFieldColour ||
            screen.pixel(x0, y0 + lineHeight - 1) != kQuestionFieldColour)
            throw std::runtime_error("line " + std::to_string(i) + " of batch " + id + " is not where the page puts it");
        common::Picture picture(lineWidth, lineHeight);
        for (int y = 0; y < lineHeight; ++y)
            for (int x = 0; x < lineWidth; ++x) picture.setPixel(x, y, screen.pixel(x0 + x, y0 + y));
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

}  // namespace testsupport
