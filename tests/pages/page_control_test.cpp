// Whole page loads: the page control on the memory desktop against the loopback HTTP server.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "common/jpeg.h"
#include "common/text936.h"
#include "memory/memory_desktop.h"
#include "pages/page_control.h"
#include "platform/backend.h"
#include "platform/clipboard.h"
#include "platform/event_source.h"
#include "platform/page_documents.h"
#include "tests/pages/document_access.h"
#include "tests/pages/element_copy.h"
#include "tests/pages/page_control_contract.h"
#include "tests/support/http_server.h"
#include "tests/support/test_pictures.h"

namespace {

using namespace std::chrono_literals;
using platform::PageControl;
using platform::putProperty;
using testsupport::respond;

using namespace documentaccess;

// Runs the window thread's events until done() holds; false when the bound ran out first.
bool pumpWindowThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    // done() is asked before the clock, so it is tested at least once even with a bound of zero,
    // and a condition that comes true during the last sleep still counts. The bound can be overrun
    // by one dispatch and one sleep.
    auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::dispatchPlatformEvents();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The backend is open only between SetUp and TearDown, so a test keeps its controls as locals:
// they end with the test body, before closeBackend() runs. The server is a member and outlives
// both.
class PageControlTest : public testing::Test {
protected:
    void SetUp() override { platform::openBackend(platform::BackendKind::Memory); }
    void TearDown() override { platform::closeBackend(); }

    // Navigates and pumps the window thread until the page-loaded handler ran; the address it
    // was given, or nothing when the bound ran out.
    std::optional<std::string> load(PageControl& control, const std::string& address,
                                    std::chrono::milliseconds bound = 30s) {
        std::optional<std::string> loaded;
        control.setPageLoadedHandler([&](const std::string& a) { loaded = a; });
        control.navigate(address);
        pumpWindowThreadUntil([&] { return loaded.has_value(); }, bound);
        // The handler refers to the local above, so it has to be gone before this function
        // returns, also when the bound ran out with the load still under way.
        control.setPageLoadedHandler(nullptr);
        return loaded;
    }

    testsupport::HttpServer server;
};

TEST_F(PageControlTest, RenderWindowIsAServerClassChildThatServesTheLoadedDocument) {
    auto& desktop = platform::memory::desktop();
    platform::WindowHandle browser = desktop.createWindow(0, "TForm1");
    PageControl control(browser);
    auto* window = desktop.find(control.window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->className, "Internet Explorer_Server");
    EXPECT_EQ(window->parent, browser);
    EXPECT_EQ(control.document(), nullptr);
    EXPECT_EQ(control.locationURL(), "");
    EXPECT_EQ(platform::answerPageDocumentRequest(control.window()), 0u);  // no page yet

    server.add("/p.html", respond("<p>hello</p>"));
    ASSERT_EQ(load(control, server.url("/p.html")), server.url("/p.html"));
    ASSERT_TRUE(control.document());
    EXPECT_EQ(control.locationURL(), server.url("/p.html"));
    EXPECT_EQ(platform::objectFromToken(platform::answerPageDocumentRequest(control.window())), control.document());

    platform::WindowHandle renderWindow = control.window();
    {
        PageControl second;  // without a parent: a top-level window
        ASSERT_TRUE(desktop.find(second.window()));
        EXPECT_EQ(desktop.find(second.window())->parent, 0u);
    }
    // The second control has ended with its block; that must not take the first one's window
    // along.
    EXPECT_TRUE(desktop.find(renderWindow));
}

TEST_F(PageControlTest, APictureOnTwoElementsIsFetchedOnce) {
    server.add("/one.png", respond(testpictures::encodePng(testpictures::samplePicture()), "image/png"));
    server.add("/twice.html", respond("<img src=one.png><p><img src=one.png>"));
    PageControl control;
    ASSERT_TRUE(load(control, server.url("/twice.html")));
    EXPECT_EQ(length(object(getProperty(control.document(), "images"))), 2);
    EXPECT_EQ(server.requestCount("/one.png"), 1);
}

TEST_F(PageControlTest, LargePagesLoadAndEndlessBodiesStopAtTheCap) {
    std::string big = "<html><body>";
    // A paragraph is 1008 bytes: 3 + 1000 + 4 and the line break. After the 12 opening bytes the
    // loop below adds 52,013 of them to reach 50 MiB (52,428,800 bytes).
    std::string filler = "<p>" + std::string(1000, 'w') + "</p>\n";
    while (big.size() < (50u << 20)) big += filler;
    // The picture stands last, so finding and copying it shows that the page was read to its end.
    big += "<img src=last.png></body></html>";
    server.add("/big.html", respond(big));
    server.add("/last.png", respond(testpictures::encodePng(testpictures::samplePicture()), "image/png"));
    server.add("/endless.html", respond("<p>").endlessBody());
    server.add("/endless-picture.html", respond("<img src=endless.png>"));
    server.add("/endless.png", respond("").endlessBody());

    PageControl control;
    control.setTimeout(120s);  // the whole load of 50 MB, parse included, on a busy machine
    ASSERT_TRUE(load(control, server.url("/big.html"), 120s));
    ObjectRef images = object(getProperty(control.document(), "images"));
    ASSERT_EQ(length(images), 1);
    EXPECT_EQ(copyElement(control.document(), item(images, 0)), 1);

    // Set only now, since the page above is far larger than these 2 MiB. The time-out is still 120
    // s while load() waits only 30 s, so it is the cap that has to end the loads below.
    control.setSizeCap(2u << 20);
    ASSERT_EQ(load(control, server.url("/endless.html")), server.url("/endless.html"));
    // These are html, head and body, which a parser supplies even for an empty page; a p element
    // kept from the capped body would be a fourth.
    EXPECT_EQ(length(object(getProperty(control.document(), "all"))), 3);
    ASSERT_TRUE(load(control, server.url("/endless-picture.html")));
    // A picture over the cap does not fail its page: the element is listed, but copying it gives 0
    // where the whole picture above gave 1.
    EXPECT_EQ(copyElement(control.document(), item(object(getProperty(control.document(), "images")), 0)), 0);
}


TEST_F(PageControlTest, DestroyingTheControlStopsItsLoadAndItsWindow) {
    server.add("/hang.html", respond("").neverAnswering());
    bool called = false;
    platform::WindowHandle window;
    auto started = std::chrono::steady_clock::now();
    {
        PageControl control;
        window = control.window();
        control.setPageLoadedHandler([&](const std::string&) { called = true; });
        control.navigate(server.url("/hang.html"));
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    // The condition never holds, so this pumps for the full 200 ms: a page-loaded event left
    // behind by the load would be dispatched here and set called.
    pumpWindowThreadUntil([] { return false; }, 200ms);
    EXPECT_FALSE(called);
    EXPECT_EQ(platform::memory::desktop().find(window), nullptr);
    EXPECT_EQ(platform::answerPageDocumentRequest(window), 0u);
}

// The shared cases, on the static engine and the memory desktop.
class StaticHarness : public pagecontract::PageHarness {
public:
    StaticHarness() { platform::openBackend(platform::BackendKind::Memory); }
    ~StaticHarness() override { platform::closeBackend(); }
    // The shared cases call this through PageHarness, whose declaration supplies the default
    // parent of 0; default arguments come from the static type, so none is repeated here.
    std::unique_ptr<PageControl> makeControl(platform::WindowHandle parent) override {
        return std::make_unique<PageControl>(parent, platform::staticPageEngine());
    }
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) override {
        return pumpWindowThreadUntil(done, bound);
    }
};

// Each case becomes a test of its own, named Static/PageControlOnStatic.Holds/ and the case's
// name, and gets a new harness, hence a newly opened backend.
PAGE_CONTRACT_ON(Static, StaticHarness);

}  // namespace
