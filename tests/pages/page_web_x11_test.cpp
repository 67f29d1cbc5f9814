// The web engine (Chromium) under Xvfb: the shared page-control cases, and what only a page
// that runs its scripts shows: pictures a script adds or swaps in, a redirect by script, and
// pages whose scripts never settle.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "page/web/page_settle.h"
#include "pages/page_control.h"
#include "pages/web_page_engine.h"
#include "platform/clipboard.h"
#include "platform/errors.h"
#include "platform/page_documents.h"
#include "tests/pages/document_access.h"
#include "tests/pages/element_copy.h"
#include "tests/pages/page_control_contract.h"
#include "tests/support/http_server.h"
#include "tests/support/test_pictures.h"
#include "tests/support/web_engine_environment.h"
#include "tests/support/web_engine_processes.h"

// Xlib last: its macros clash with Qt's headers.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using platform::PageControl;
using testsupport::respond;

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new testsupport::WebEngineEnvironment);

class WebHarness : public pagecontract::PageHarness {
public:
    std::unique_ptr<PageControl> makeControl(platform::WindowHandle parent) override {
        return std::make_unique<PageControl>(parent, platform::webPageEngine());
    }
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) override {
        return testsupport::pumpWebEngine(done, bound);
    }
};

PAGE_CONTRACT_ON(Web, WebHarness);

using namespace documentaccess;

std::vector<std::string> sources(const ObjectRef& document) {
    std::vector<std::string> out;
    ObjectRef images = imagesOf(document);
    for (int i = 0; i < length(images); ++i) out.push_back(text(item(images, i), "src"));
    return out;
}

std::optional<common::Picture> copied(const ObjectRef& document, const ObjectRef& element) {
    if (copyElement(document, element) != 1) return std::nullopt;
    return pictureOnClipboard();
}

class WebPages : public testing::Test {
protected:
    void SetUp() override {
        platform::setErrorSink([this](const std::string& message) { errors.push_back(message); });
    }
    void TearDown() override { platform::setErrorSink({}); }

    std::optional<std::string> load(PageControl& control, const std::string& address, std::chrono::milliseconds bound = 60s) {
        std::optional<std::string> loaded;
        control.setPageLoadedHandler([&](const std::string& a) { loaded = a; });
        control.navigate(address);
        testsupport::pumpWebEngine([&] { return loaded.has_value(); }, bound);
        control.setPageLoadedHandler(nullptr);
        return loaded;
    }

    testsupport::HttpServer server;
    PageControl control{0, platform::webPageEngine()};
    std::vector<std::string> errors;
};

TEST_F(WebPages, PicturesThatScriptsAddOrSwapInAreThePagesPictures) {
    const common::Picture a = testpictures::samplePicture(5, 3), b = testpictures::samplePicture(7, 2),
                          real = testpictures::samplePicture(6, 6);
    server.add("/a.png", respond(testpictures::encodePng(a), "image/png"));
    server.add("/b.png", respond(testpictures::encodePng(b), "image/png"));
    server.add("/real.png", respond(testpictures::encodePng(real), "image/png"));
    server.add("/blank.gif", respond(testpictures::encodeGif(testpictures::samplePicture(1, 1)), "image/gif"));
    // The list is built by a script after a short timer, as results pages build theirs.
    server.add("/timer.html", respond("<body><div id=list></div><script>"
                                      "setTimeout(function () {"
                                      "  for (const name of ['a.png', 'b.png']) {"
                                      "    const img = document.createElement('img'); img.src = name;"
                                      "    document.getElementById('list').appendChild(img);"
                                      "  }"
                                      "}, 100);</script></body>"));
    // A placeholder in src, the real address in data-src, swapped in by a script.
    server.add("/lazy.html", respond("<body><img src=blank.gif data-src=real.png class=lazy><script>"
                                     "setTimeout(function () {"
                                     "  for (const img of document.querySelectorAll('img.lazy')) img.src = img.dataset.src;"
                                     "}, 100);</script></body>"));

    ASSERT_EQ(load(control, server.url("/timer.html")), server.url("/timer.html"));
    EXPECT_EQ(sources(control.document()), (std::vector<std::string>{server.url("/a.png"), server.url("/b.png")}));
    EXPECT_EQ(copied(control.document(), item(imagesOf(control.document()), 0)), a);
    EXPECT_EQ(copied(control.document(), item(imagesOf(control.document()), 1)), b);

    ASSERT_TRUE(load(control, server.url("/lazy.html")));
    EXPECT_EQ(sources(control.document()), std::vector<std::string>{server.url("/real.png")});
    EXPECT_EQ(copied(control.document(), item(imagesOf(control.document()), 0)), real);
}

// The probe follows the pictures as they change, not by their list: a picture that gets another
// address once the page has loaded, or one put in place of another, is waited for as a new one.
TEST_F(WebPages, APictureThatChangesAfterTheLoadIsWaitedFor) {
    const common::Picture first = testpictures::samplePicture(3, 3), late = testpictures::samplePicture(9, 5);
    server.add("/first.png", respond(testpictures::encodePng(first), "image/png"));
    server.add("/late.png", respond(testpictures::encodePng(late), "image/png").bodyDelayed(700));
    struct Case { const char* what; const char* change; };
    const Case cases[] = {
        {"its address changed", "const img = document.getElementById('p');"
                                "img.onload = function () { document.body.append('in'); }; img.src = '/late.png?a';"},
        {"another put in its place", "const img = new Image(); img.onload = function () { document.body.append('in'); };"
                                     "img.src = '/late.png?b'; document.getElementById('p').replaceWith(img);"},
    };
    for (const Case& c : cases) {
        const std::string path = "/changes-" + std::to_string(&c - cases) + ".html";
        // After the page's load, so that nothing but the picture itself is on its way.
        server.add(path, respond(std::string("<body><div><img id=p src=/first.png></div><script>"
                                             "addEventListener('load', function () { setTimeout(function () {") +
                                 c.change + "}, 0); });</script></body>"));
        ASSERT_TRUE(load(control, server.url(path))) << c.what;
        EXPECT_EQ(control.outcome(), platform::PageOutcome::Shown) << c.what;
        // The page was read once the new picture had come in.
        EXPECT_EQ(text(object(getProperty(control.document(), "body")), "innerText"), "in") << c.what;
        const std::vector<std::string> shown = sources(control.document());
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].rfind(server.url("/late.png?"), 0), 0u) << shown[0];
        EXPECT_EQ(copied(control.document(), item(imagesOf(control.document()), 0)), late) << c.what;
    }
}

// Results pages as large sites build them: the page loads, then asks for its list as data by a
// second request that answers late, and makes its pictures from that list.
TEST_F(WebPages, AListFromASlowSecondRequestIsWaitedFor) {
    std::string list = "[";
    for (int n = 1; n <= 12; ++n) {
        const std::string path = "/p/" + std::to_string(n) + ".png";
        server.add(path, respond(testpictures::encodePng(testpictures::samplePicture(20 + n, 10 + n)), "image/png"));
        list += std::string(n > 1 ? "," : "") + "\"" + path + "\"";
    }
    server.add("/list.json", respond(list + "]", "application/json").delayed(1500));
    server.add("/list.js", respond("build(" + list + "]);", "text/javascript").delayed(1500));
    const std::string build = "function build(list) { for (const src of list) {"
                              "  const img = document.createElement('img'); img.src = src;"
                              "  document.getElementById('list').appendChild(img); } }";
    struct Case { const char* name; std::string request; };
    const Case cases[] = {
        {"fetch", "fetch('/list.json').then(function (r) { return r.json(); }).then(build);"},
        {"XMLHttpRequest", "const x = new XMLHttpRequest(); x.open('GET', '/list.json');"
                           "x.onload = function () { build(JSON.parse(x.responseText)); }; x.send();"},
        {"a script that calls back", "const s = document.createElement('script'); s.src = '/list.js';"
                                     "document.body.appendChild(s);"},
        {"after a short timer", "setTimeout(function () { fetch('/list.json').then(function (r) {"
                                "return r.json(); }).then(build); }, 400);"},
        // A script's own timer asks a little after the load, as some pages do.
        {"after the load", "addEventListener('load', function () { setTimeout(function () {"
                           "fetch('/list.json').then(function (r) { return r.json(); }).then(build); }, 50); });"},
    };
    for (const Case& c : cases) {
        const std::string path = "/results-" + std::to_string(&c - cases) + ".html";
        server.add(path, respond("<body><img src=/p/1.png id=logo><div id=list></div><script>" + build + c.request +
                                 "</script></body>"));
        ASSERT_TRUE(load(control, server.url(path))) << c.name;
        EXPECT_EQ(control.outcome(), platform::PageOutcome::Shown) << c.name;
        const std::vector<std::string> shown = sources(control.document());
        ASSERT_EQ(shown.size(), 13u) << c.name;
        EXPECT_EQ(shown[5], server.url("/p/5.png")) << c.name;
        EXPECT_EQ(copied(control.document(), item(imagesOf(control.document()), 5)),
                  testpictures::samplePicture(25, 15)) << c.name;
    }
}

// A page that animates by timers, each set again by the last, is loaded all the same, long
// before the time-out; so is one that keeps a timer far ahead.
TEST_F(WebPages, APageThatAnimatesByTimersIsLoadedAllTheSame) {
    server.add("/a.png", respond(testpictures::encodePng(testpictures::samplePicture()), "image/png"));
    server.add("/animated.html", respond("<body><img src=a.png><div id=clock></div><script>"
                                         "let n = 0; (function tick() { document.getElementById('clock').textContent = ++n;"
                                         "setTimeout(tick, 16); })();"
                                         "setTimeout(function () {}, 60000);</script></body>"));
    control.setTimeout(60s);
    ASSERT_TRUE(load(control, server.url("/animated.html"), 90s));
    EXPECT_EQ(control.outcome(), platform::PageOutcome::Shown);
    EXPECT_EQ(sources(control.document()), std::vector<std::string>{server.url("/a.png")});
}

// The page lays out at the control's size (1050 x 1680): its media queries see that size, and
// pictures that a script or the browser loads as they come into view load within that area,
// and only there. The load does not wait for pictures left below it.
TEST_F(WebPages, PicturesThatComeIntoViewLoadWithinTheControlsArea) {
    for (int n = 0; n < 12; ++n)
        server.add("/q/" + std::to_string(n) + ".png",
                   respond(testpictures::encodePng(testpictures::samplePicture(8 + n, 8)), "image/png"));
    // Twelve pictures 200 pixels high one under the other: the first nine (tops 0 to 1600) are in
    // the control's area, the last three (1800 to 2200) below it.
    const std::string head = "<style>body { margin: 0 } img { display: block; width: 100px; height: 200px }"
                             "#size { position: absolute; left: 200px }</style><body><div id=size></div>";
    std::string observed = head, native = head;
    for (int n = 0; n < 12; ++n) {
        observed += "<img class=lazy data-src=/q/" + std::to_string(n) + ".png>";
        native += "<img loading=lazy src=/q/" + std::to_string(n) + ".png>";
    }
    const std::string sizeScript = "document.getElementById('size').textContent = innerWidth + 'x' + innerHeight +"
                                   "(matchMedia('(min-width: 1040px) and (min-height: 1670px)').matches ? ' wide' : '');";
    observed += "<script>" + sizeScript +
                "const seen = new IntersectionObserver(function (entries) { for (const e of entries) {"
                "  if (!e.isIntersecting) continue; e.target.src = e.target.dataset.src; seen.unobserve(e.target); } });"
                "for (const img of document.querySelectorAll('img.lazy')) seen.observe(img);</script>";
    native += "<script>" + sizeScript + "</script>";
    server.add("/observed.html", respond(observed));
    server.add("/native.html", respond(native));
    control.setTimeout(30s);

    ASSERT_TRUE(load(control, server.url("/observed.html")));
    EXPECT_EQ(control.outcome(), platform::PageOutcome::Shown);
    EXPECT_EQ(text(object(getProperty(control.document(), "body")), "innerText"), "1050x1680 wide");
    const std::vector<std::string> shown = sources(control.document());
    ASSERT_EQ(shown.size(), 12u);
    for (int n = 0; n < 12; ++n) EXPECT_EQ(shown[n], n < 9 ? server.url("/q/" + std::to_string(n) + ".png") : "") << n;
    EXPECT_EQ(copied(control.document(), item(imagesOf(control.document()), 8)), testpictures::samplePicture(16, 8));

    // The browser's own lazy pictures below the area never load there: the page is loaded all
    // the same, long before the time-out, and the addresses of all are read.
    ASSERT_TRUE(load(control, server.url("/native.html")));
    EXPECT_EQ(control.outcome(), platform::PageOutcome::Shown);
    EXPECT_EQ(server.requestCount("/q/0.png") > 0, true);
    EXPECT_EQ(sources(control.document()).size(), 12u);
}

// When a page counts as settled, from the probes' answers: stillness counts only as far as a
// probe has seen it.
TEST(SettleWatch, APageIsSettledOnlyWhenAProbeHasSeenItStillForTheQuietPeriod) {
    using platform::page::SettleProbe;
    using platform::page::SettleWatch;
    using Clock = SettleWatch::Clock;
    const Clock::time_point t0 = Clock::now();
    auto at = [&](int ms) { return t0 + std::chrono::milliseconds(ms); };
    struct Probe { int at; int onTheirWay; bool inView; qint64 pictures; };
    struct Case {
        const char* what;
        std::vector<Probe> probes;
        int loadEnded, lastRequest;
        bool settled;
    };
    const Case cases[] = {
        {"still for the quiet period", {{10, 0, true, 1}, {250, 0, true, 1}}, 0, 0, true},
        {"not yet long enough", {{10, 0, true, 1}, {150, 0, true, 1}}, 0, 0, false},
        {"no probe since the change", {{10, 0, true, 1}}, 0, 0, false},
        {"the pictures changed", {{10, 0, true, 1}, {100, 0, true, 2}, {250, 0, true, 2}}, 0, 0, false},
        {"the pictures changed, then still", {{10, 0, true, 1}, {100, 0, true, 2}, {310, 0, true, 2}}, 0, 0, true},
        {"a data request on its way", {{10, 1, true, 1}, {250, 1, true, 1}}, 0, 0, false},
        {"a picture in view still coming", {{10, 0, false, 1}, {250, 0, false, 1}}, 0, 0, false},
        {"a late request", {{10, 0, true, 1}, {250, 0, true, 1}}, 0, 100, false},
        {"the load ended late", {{10, 0, true, 1}, {250, 0, true, 1}}, 120, 0, false},
        {"no probe at all", {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SettleWatch watch(200ms);
        for (const Probe& p : c.probes)
            watch.probed(SettleProbe{p.onTheirWay, p.inView, p.pictures}, at(p.at));
        EXPECT_EQ(watch.settled(at(c.loadEnded), at(c.lastRequest)), c.settled) << c.what;
    }
}

// The memory of the product while a page loads: this program (the console's part: the page
// control with Chromium's browser side) and every Chromium helper of it, sampled from /proc on
// a thread of its own. Pages that several processes share are counted once, shared out among
// them (Pss), as the machine pays for them.
class ProductMemory {
public:
    static constexpr long long kLimit = 1ll << 30;

    ProductMemory() : sampler_([this] { sample(); }) {}
    ~ProductMemory() {
        stop_ = true;
        sampler_.join();
    }
    long long peak() const { return peak_; }
    // The longest stretch the product spent above the limit.
    std::chrono::milliseconds longestAboveLimit() const { return std::chrono::milliseconds(longestAbove_.load()); }

private:
    static long long proportionalBytes(pid_t pid) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string key; rollup >> key;) {
            if (key == "Pss:") {
                long long kilobytes = 0;
                rollup >> kilobytes;
                return kilobytes * 1024;
            }
            rollup.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        return 0;
    }

    void sample() {
        std::optional<std::chrono::steady_clock::time_point> aboveSince;
        while (!stop_) {
            long long bytes = proportionalBytes(::getpid());
            for (const auto& [pid, parent] : testsupport::webEngineHelpers()) bytes += proportionalBytes(pid);
            const auto now = std::chrono::steady_clock::now();
            peak_ = std::max(peak_.load(), bytes);
            if (bytes > kLimit) {
                if (!aboveSince) aboveSince = now;
                longestAbove_ = std::max<long long>(
                    longestAbove_, std::chrono::duration_cast<std::chrono::milliseconds>(now - *aboveSince).count());
            } else {
                aboveSince.reset();
            }
            std::this_thread::sleep_for(50ms);
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<long long> peak_{0};
    std::atomic<long long> longestAbove_{0};
    std::thread sampler_;
};

// Small compressed pages that unfold into a huge document: the load ends (failed, the sink
// saying the page took too much memory, or shown within the caps), the product never holds
// more than 1 GB for 2 s or longer, and the next page loads as ever.
TEST_F(WebPages, APageThatUnfoldsIntoAHugeDocumentIsEndedBeforeItEatsTheMachine) {
    server.add("/a", respond(testpictures::encodePng(testpictures::samplePicture(2, 2)), "image/png"));
    server.add("/p.png", respond(testpictures::encodePng(testpictures::samplePicture(3, 3)), "image/png"));
    server.add("/fine.html", respond("<b>fine</b>"));
    std::string same, distinct;
    for (int n = 0; n < 300000; ++n) same += "<img src=a>";
    for (int n = 0; n < 100000; ++n) distinct += "<img src=p.png?" + std::to_string(n) + ">";
    struct Case { const char* what; const char* path; std::string page; };
    const Case cases[] = {
        {"300,000 times one picture", "/same.html", same},
        {"100,000 distinct pictures", "/distinct.html", distinct},
    };
    for (const Case& c : cases) {
        server.add(c.path, respond(c.page).gzipped());
        errors.clear();
        std::optional<std::string> loaded;
        {
            ProductMemory memory;
            // How long the window thread went without serving its events, for the log.
            QTimer beat;
            auto last = std::chrono::steady_clock::now();
            std::chrono::steady_clock::duration longestHeld{};
            QObject::connect(&beat, &QTimer::timeout, [&] {
                const auto now = std::chrono::steady_clock::now();
                longestHeld = std::max(longestHeld, now - last);
                last = now;
            });
            beat.start(10);
            loaded = load(control, server.url(c.path), 90s);
            beat.stop();
            std::printf("%s: peak %lld MB, longest above 1 GB %lld ms, window thread held at most %lld ms\n", c.what,
                        memory.peak() >> 20, static_cast<long long>(memory.longestAboveLimit().count()),
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longestHeld).count()));
            EXPECT_LT(memory.longestAboveLimit(), 2s) << c.what << ", peak " << (memory.peak() >> 20) << " MB";
        }
        ASSERT_EQ(loaded, server.url(c.path)) << c.what;
        std::printf("%s: %s\n", c.what, errors.empty() ? "no error" : errors.back().c_str());
        if (control.outcome() == platform::PageOutcome::Failed) {
            ASSERT_FALSE(errors.empty()) << c.what;
            EXPECT_NE(errors.back().find("too much memory"), std::string::npos) << errors.back();
        } else {
            // Shown within the caps: no more elements than a parsed page keeps.
            EXPECT_LE(length(object(getProperty(control.document(), "all"))), 100000) << c.what;
        }
        ASSERT_EQ(load(control, server.url("/fine.html")), server.url("/fine.html")) << "after " << c.what;
        EXPECT_EQ(text(object(getProperty(control.document(), "body")), "innerText"), "fine");
    }
}

// The walk keeps as many elements as a parsed page does: the first 100,000, in document order.
TEST_F(WebPages, TheWalkKeepsAtMostAsManyElementsAsAParsedPage) {
    std::string page = "<body><img src=first.png>";
    for (int n = 0; n < 150000; ++n) page += "<i></i>";
    server.add("/many.html", respond(page + "<img src=last.png></body>"));
    control.setTimeout(30s);
    ASSERT_TRUE(load(control, server.url("/many.html")));
    EXPECT_NE(control.outcome(), platform::PageOutcome::Failed);
    // html, head and body come first; then the first picture and the first of the <i>s.
    EXPECT_EQ(length(object(getProperty(control.document(), "all"))), 100000);
    EXPECT_EQ(sources(control.document()), std::vector<std::string>{server.url("/first.png")});
}

// What of the desktop shows a pixel: the viewable windows under the root that reach into the screen.
std::vector<std::string> windowsOnTheScreen() {
    std::vector<std::string> out;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {"no display"};
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    const int width = DisplayWidth(display, DefaultScreen(display)), height = DisplayHeight(display, DefaultScreen(display));
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
            if (a.x + a.width <= 0 || a.y + a.height <= 0 || a.x >= width || a.y >= height) continue;
            out.push_back(std::to_string(a.width) + "x" + std::to_string(a.height) + "+" + std::to_string(a.x) + "+" +
                          std::to_string(a.y));
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return out;
}

TEST_F(WebPages, ThePagesViewNeverShowsOnTheScreen) {
    server.add("/shown.html", respond("<body style='background: black'><img src=a.png></body>"));
    server.add("/a.png", respond(testpictures::encodePng(testpictures::samplePicture()), "image/png"));
    ASSERT_TRUE(load(control, server.url("/shown.html")));
    // While a page is loaded and while the next one waits in its view.
    EXPECT_EQ(windowsOnTheScreen(), std::vector<std::string>{});
    testsupport::pumpWebEngine([] { return false; }, 500ms);
    EXPECT_EQ(windowsOnTheScreen(), std::vector<std::string>{});
}

TEST_F(WebPages, ARedirectByScriptEndsAtItsTarget) {
    server.add("/hop.html", respond("<script>location.replace('/target.html')</script>"));
    server.add("/target.html", respond("<p>arrived</p><img src=t.png>"));
    server.add("/t.png", respond(testpictures::encodePng(testpictures::samplePicture()), "image/png"));
    ASSERT_TRUE(load(control, server.url("/hop.html")));
    EXPECT_EQ(control.locationURL(), server.url("/target.html"));
    EXPECT_EQ(text(control.document(), "location"), server.url("/target.html"));
    EXPECT_EQ(sources(control.document()), std::vector<std::string>{server.url("/t.png")});
}

TEST_F(WebPages, AScriptThatNeverStopsRequestingEndsAtTheTimeOutWithThePageAsItStands) {
    server.add("/poll.json", respond("{}", "application/json"));
    server.add("/busy.png", respond(testpictures::encodePng(testpictures::samplePicture()), "image/png"));
    server.add("/busy.html", respond("<body><img src=busy.png><script>"
                                     "setInterval(function () { fetch('/poll.json', {cache: 'no-store'}); }, 50);"
                                     "</script></body>"));
    control.setTimeout(2500ms);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(load(control, server.url("/busy.html")));
    // The load ends (by the time-out at the latest) while the page is still busy asking, and
    // says that it was cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    EXPECT_EQ(control.outcome(), platform::PageOutcome::TimedOut);
    const int asked = server.requestCount("/poll.json");
    EXPECT_GT(asked, 0);
    EXPECT_EQ(sources(control.document()), std::vector<std::string>{server.url("/busy.png")});
    EXPECT_TRUE(copied(control.document(), item(imagesOf(control.document()), 0)));
}

// Pages that never settle end at the time-out; the next page loads as ever.
TEST_F(WebPages, PagesThatNeverSettleEndAtTheTimeOutAndTheNextPageLoads) {
    server.add("/loop.html", respond("<p>before</p><script>for (;;) {}</script>"));
    server.add("/dialog.html", respond("<p>asked</p><script>alert('hi'); confirm('sure?'); prompt('name?');</script>"));
    server.add("/away.html", respond("<p>away</p><script>setTimeout(function () { location.reload(); }, 100)</script>"));
    server.add("/fine.html", respond("<b>fine</b>"));
    control.setTimeout(2s);

    // A page whose scripts hold its thread cannot be read: it shows empty, and the sink says why.
    struct Case { const char* path; const char* shown; bool error; };
    for (const Case& c : {Case{"/loop.html", "", true}, Case{"/dialog.html", "asked", false}, Case{"/away.html", "away", false}}) {
        errors.clear();
        ASSERT_EQ(load(control, server.url(c.path)), server.url(c.path)) << c.path;
        EXPECT_EQ(text(object(getProperty(control.document(), "body")), "innerText"), c.shown) << c.path;
        EXPECT_EQ(!errors.empty(), c.error) << c.path;
        ASSERT_EQ(load(control, server.url("/fine.html")), server.url("/fine.html")) << "after " << c.path;
        EXPECT_EQ(text(object(getProperty(control.document(), "body")), "innerText"), "fine");
    }
}

// A page that goes on to its next document (a reload, a script sending it elsewhere) and meets
// the time-out before that document shows anything is the last one that came in whole, cut
// short by the time-out; one that has begun to show is itself the page.
TEST_F(WebPages, ATimeOutWhileThePageGoesOnShowsTheLastWholeDocument) {
    server.add("/a.png", respond(testpictures::encodePng(testpictures::samplePicture(4, 4)), "image/png"));
    server.add("/late.js", respond("", "text/javascript").delayed(30000));
    const std::string goesOn = "<p>left</p><img src=/a.png><script>addEventListener('load', function () {"
                               "setTimeout(function () { location.replace(location.pathname + '?next'); }, 200); });"
                               "</script>";
    struct Case {
        const char* what;
        testsupport::HttpResponse next;
        bool nextShown;
    };
    const Case cases[] = {
        {"the next document not answered yet", respond("<p>next</p>").delayed(30000), false},
        {"the next document's head in, its text on its way", respond("<p>next</p>").bodyDelayed(30000), false},
        {"the next document parsed as far as a late script", respond("<p>next</p><script src=/late.js></script>"),
         true},
    };
    control.setTimeout(2s);
    for (const Case& c : cases) {
        const std::string path = "/goes-on-" + std::to_string(&c - cases) + ".html";
        server.add(path, respond(goesOn));
        server.add(path + "?next", c.next);
        const std::optional<std::string> loaded = load(control, server.url(path));
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(server.requestCount(path + "?next"), 1) << c.what;
        EXPECT_EQ(control.outcome(), platform::PageOutcome::TimedOut) << c.what;
        const std::string body = text(object(getProperty(control.document(), "body")), "innerText");
        if (c.nextShown) {
            EXPECT_EQ(*loaded, server.url(path + "?next")) << c.what;
            EXPECT_EQ(body, "next") << c.what;
        } else {
            EXPECT_EQ(*loaded, server.url(path)) << c.what;
            EXPECT_EQ(body, "left") << c.what;
            EXPECT_EQ(sources(control.document()), std::vector<std::string>{server.url("/a.png")}) << c.what;
            EXPECT_EQ(copied(control.document(), item(imagesOf(control.document()), 0)),
                      testpictures::samplePicture(4, 4)) << c.what;
        }
    }
}

TEST_F(WebPages, ARendererThatDiesEndsTheLoadWithAnEmptyPageAndAnError) {
    server.add("/stuck.html", respond("<p>stuck</p><script>setInterval(function () {}, 1000)</script>"
                                      "<img src=never.png>"));
    server.add("/never.png", respond("").neverAnswering());
    control.setTimeout(60s);
    std::optional<std::string> loaded;
    control.setPageLoadedHandler([&](const std::string& a) { loaded = a; });
    control.navigate(server.url("/stuck.html"));
    // The page is up (its picture asked for) but not loaded: its renderer goes.
    ASSERT_TRUE(testsupport::pumpWebEngine([&] { return server.requestCount("/never.png") > 0; }, 60s));
    std::vector<pid_t> renderers = testsupport::webEngineRenderers();
    ASSERT_FALSE(renderers.empty());
    for (pid_t pid : renderers) ::kill(pid, SIGKILL);
    ASSERT_TRUE(testsupport::pumpWebEngine([&] { return loaded.has_value(); }, 30s));
    EXPECT_EQ(*loaded, server.url("/stuck.html"));
    EXPECT_EQ(length(object(getProperty(control.document(), "all"))), 3);
    ASSERT_FALSE(errors.empty());
    // The sink names how the renderer ended, as Chromium saw it.
    EXPECT_NE(errors.back().find("renderer process was killed (exit code"), std::string::npos) << errors.back();
}

}  // namespace
