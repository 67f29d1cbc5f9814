// Load to page-loaded notification of a results page of 100 pictures on loopback, the web engine
// (Chromium) beside the static engine in one run, under Xvfb, with the resident memory each
// engine adds (the web engine's helper processes counted). Each control's first search comes
// 3 s after the control was made, as when a player types the word; a line gives the web engine's
// first search against its later ones; two lines give 搜图 to the filled list on a page whose list
// answers late, with and without the word's page loaded ahead; the last line the ratio of the
// median loads.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "pages/page_control.h"
#include "pages/web_page_engine.h"
#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/toolkit_windows.h"
#include "tests/support/http_server.h"
#include "tests/support/test_pictures.h"
#include "tests/support/web_engine_processes.h"
#include "tests/support/xvfb_display.h"

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kPictures = 100;
constexpr int kRounds = 7;
constexpr int kSearchRounds = 5;

long long residentOfEngine() {
    long long bytes = testsupport::residentBytes(::getpid());
    for (const auto& [pid, parent] : testsupport::webEngineHelpers()) bytes += testsupport::residentBytes(pid);
    return bytes;
}

// The same with pages that several processes share (Chromium's helpers are forked from one
// another) counted once, shared out among them: the memory the engine really takes.
long long proportionalBytes(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long long kilobytes = 0;
    while (rollup >> key) {
        if (key == "Pss:") {
            rollup >> kilobytes;
            return kilobytes * 1024;
        }
        rollup.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

long long proportionalOfEngine() {
    long long bytes = proportionalBytes(::getpid());
    for (const auto& [pid, parent] : testsupport::webEngineHelpers()) bytes += proportionalBytes(pid);
    return bytes;
}

// Qt's own loop runs, as in the console, with the layer's events served every millisecond, until
// done is set or a minute has passed since started.
void runUntil(const bool& done, Clock::time_point started) {
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        platform::dispatchPlatformEvents();
        if (done || Clock::now() - started > 60s) loop.quit();
    });
    watch.start(1);
    loop.exec();
}

// One load: navigate, then run the window thread until the page-loaded notification.
double loadMilliseconds(platform::PageControl& control, const std::string& address) {
    bool loaded = false;
    control.setPageLoadedHandler([&](const std::string&) { loaded = true; });
    const auto started = Clock::now();
    control.navigate(address);
    runUntil(loaded, started);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!loaded) std::fprintf(stderr, "page_engine_bench: a load did not end\n");
    return ms;
}

// 搜图 as the console has it: navigate, then the list fills on the tick 1000 ms after the
// page-loaded notification; milliseconds from the press to the tick.
double searchToListMilliseconds(platform::PageControl& control, const std::string& address) {
    bool ticked = false;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, [&] { ticked = true; });
    control.setPageLoadedHandler([&](const std::string&) { tick.start(1000); });
    const auto started = Clock::now();
    control.navigate(address);
    runUntil(ticked, started);
    if (!ticked) std::fprintf(stderr, "page_engine_bench: a search did not end\n");
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// The window thread runs its loop with nothing asked of it, as while a player types; the longest
// time it was held between two turns of its loop, in milliseconds.
double idle(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer watch;
    const auto end = Clock::now() + time;
    auto last = Clock::now();
    double longest = 0;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        platform::dispatchPlatformEvents();
        if (now > end) loop.quit();
    });
    watch.start(1);
    loop.exec();
    return longest;
}

struct Figures {
    double first = 0;   // the first load (the web engine starts Chromium then)
    double median = 0;  // the later loads
    double held = 0;    // the longest hold of the window thread while the engine got ready
    long long resident = 0;
    long long proportional = 0;
};

Figures measure(const char* name, platform::PageEngine engine, const std::string& address) {
    const long long before = residentOfEngine(), proportionalBefore = proportionalOfEngine();
    Figures figures;
    {
        platform::PageControl control(0, std::move(engine));
        figures.held = idle(3s);
        figures.first = loadMilliseconds(control, address);
        std::vector<double> times;
        for (int i = 0; i < kRounds; ++i) times.push_back(loadMilliseconds(control, address));
        std::sort(times.begin(), times.end());
        figures.median = times[times.size() / 2];
        figures.resident = residentOfEngine() - before;
        figures.proportional = proportionalOfEngine() - proportionalBefore;
    }
    std::printf("%-7s first load %8.1f ms, median of %d loads %8.1f ms, resident memory added %7.1f MB "
                "(proportional share %7.1f MB), window thread held at most %6.1f ms while it got ready\n",
                name, figures.first, kRounds, figures.median, figures.resident / 1048576.0,
                figures.proportional / 1048576.0, figures.held);
    return figures;
}

// 搜图 on the web engine, on a results page whose list a script fetches and the server answers
// 1.5 s later; each round a new word, with its page loaded ahead from 2 s before the press, or
// not; the median, in milliseconds.
double searchWithWordKnownBefore(const std::string& pageAddress, bool loadAhead) {
    platform::PageControl control(0, platform::webPageEngine());
    idle(3s);
    std::vector<double> times;
    for (int i = 0; i < kSearchRounds; ++i) {
        const std::string address = pageAddress + (loadAhead ? "&ahead=" : "&word=") + std::to_string(i);
        if (loadAhead) control.loadAhead(address);
        idle(2s);
        times.push_back(searchToListMilliseconds(control, address));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    testsupport::XvfbDisplay display(1024, 768);
    platform::openBackend(platform::BackendKind::X11);
    platform::prepareToolkitForDesktop();
    platform::prepareWebPageEngine();
    QApplication application(argc, argv);

    testsupport::HttpServer server;
    std::string page = "<html><body>";
    for (int n = 1; n <= kPictures; ++n) {
        const std::string path = "/p/" + std::to_string(n) + ".png";
        server.add(path, testsupport::respond(testpictures::encodePng(testpictures::samplePicture(40 + n % 7, 30 + n % 5)), "image/png"));
        page += "<a href=\"#\"><img src=\"" + path + "\"></a>";
    }
    server.add("/i", testsupport::respond(page + "</body></html>"));
    const std::string address = server.url("/i?ie=utf-8&src=hao_360so&q=cat");
    // The same pictures, as a list the page fetches once it has loaded.
    std::string list = "[";
    for (int n = 1; n <= kPictures; ++n) list += std::string(n > 1 ? "," : "") + "\"/p/" + std::to_string(n) + ".png\"";
    server.add("/list.json", testsupport::respond(list + "]", "application/json").delayed(1500));
    server.add("/d", testsupport::respond(
                         "<html><body><div id=list></div><script>fetch('/list.json').then(function (r) { return r.json(); })"
                         ".then(function (list) { for (const src of list) { const a = document.createElement('a');"
                         " a.href = '#'; const img = document.createElement('img'); img.src = src; a.appendChild(img);"
                         " document.getElementById('list').appendChild(a); } });</script></body></html>"));
    const std::string dataBuilt = server.url("/d?ie=utf-8&src=hao_360so&q=cat");

    std::printf("results page of %d pictures on loopback\n", kPictures);
    const Figures staticFigures = measure("static", platform::staticPageEngine(), address);
    const Figures webFigures = measure("web", platform::webPageEngine(), address);
    std::printf("first search vs later search on the web engine: %.1fx\n", webFigures.first / std::max(webFigures.median, 0.001));
    std::printf("搜图 to the list without the page loaded ahead: %.0f ms\n", searchWithWordKnownBefore(dataBuilt, false));
    std::printf("搜图 to the list with the word known 2 s before: %.0f ms\n", searchWithWordKnownBefore(dataBuilt, true));
    std::printf("web engine load time vs static: %.1fx\n", webFigures.median / std::max(staticFigures.median, 0.001));
    platform::closeBackend();
    return 0;
}
