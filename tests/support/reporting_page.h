#pragma once
// A test page in Chromium (on the current DISPLAY) that tells a loopback server what it holds:
// it posts its state to /report (the run's number, the releases it saw, where it lies on the
// screen once the pointer has crossed it, and whatever else its Report reads), and asks /run every
// 200 ms for the run's number, a new number clearing it. The browser canvas and the colour game
// are such pages; Report is what their report reads as, with at least seen, placed, run,
// releases, offsetX, offsetY and body.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/input.h"
#include "platform/types.h"
#include "tests/support/browser_window.h"
#include "tests/support/http_server.h"

namespace testsupport {

template <typename Report>
class ReportingPage {
public:
    using Parse = Report (*)(const std::string& body);

    // Starts Chromium with the page in a window of width x height at (40, 40) and finds where the
    // page lies on the screen, moving the pointer about `pointer`. Throws std::runtime_error when
    // the page never reports or never sees the pointer.
    ReportingPage(const std::string& html, int width, int height, Parse parse, platform::Point pointer)
        : parse_(parse) {
        server_.add("/page.html", respond(html));
        server_.add("/report", respond("ok", "text/plain"));
        server_.add("/run", respond("0", "text/plain"));
        browser_ = std::make_unique<BrowserWindow>(server_.url("/page.html"), 40, 40, width, height);
        Report report = waitFor([](const Report& r) { return r.seen; }, std::chrono::seconds(120));
        if (!report.seen) throw std::runtime_error("the page never reported: did Chromium start?");
        for (int i = 0; i < 200 && !report.placed; ++i) {
            platform::setCursorPosition({pointer.x + i % 10, pointer.y});
            report = waitFor([](const Report& r) { return r.placed; }, std::chrono::seconds(1));
        }
        if (!report.placed) throw std::runtime_error("the page never saw the pointer");
        offsetX_ = report.offsetX;
        offsetY_ = report.offsetY;
    }

    // The page's client origin on the screen.
    int offsetX() const { return offsetX_; }
    int offsetY() const { return offsetY_; }

    // A new run: the page clears itself while the pointer rests at `park`, until cleared(report)
    // holds for the new run's report. Throws std::runtime_error when it does not within 30 s.
    template <typename Cleared>
    void startRun(platform::Point park, Cleared cleared) {
        const std::string run = std::to_string(++run_);
        server_.add("/run", respond(run, "text/plain"));
        platform::setCursorPosition(park);
        const Report r = waitFor([&](const Report& p) { return p.run == run && cleared(p); }, std::chrono::seconds(30));
        if (r.run != run) throw std::runtime_error("the page did not clear");
    }

    // The report once the page has seen `releases` releases in this run and stays the same for a
    // while.
    Report settled(long releases) {
        const std::string run = std::to_string(run_);
        Report last = waitFor([&](const Report& p) { return p.run == run && p.releases >= releases; },
                              std::chrono::seconds(60));
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(450));
            Report again = parse_(server_.lastRequestBody("/report"));
            if (again.body == last.body) break;
            last = again;
        }
        return last;
    }

private:
    template <typename Done>
    Report waitFor(Done done, std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Report report;
        while (std::chrono::steady_clock::now() < deadline) {
            report = parse_(server_.lastRequestBody("/report"));
            if (done(report)) return report;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return report;
    }

    Parse parse_;
    HttpServer server_;
    std::unique_ptr<BrowserWindow> browser_;
    int offsetX_ = 0, offsetY_ = 0;
    int run_ = 0;
};

}  // namespace testsupport
