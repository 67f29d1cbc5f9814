// Vendra.so on a results page that the web engine (Chromium) loaded: a page whose pictures only
// a browser shows, because scripts build the list and swap the real addresses in. The nine calls
// of a search and the picture fetch answer what the browser shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/bmp.h"
#include "pages/page_control.h"
#include "pages/web_page_engine.h"
#include "tests/picsearch/vendra_exports.h"
#include "tests/support/http_server.h"
#include "tests/support/test_pictures.h"
#include "tests/support/web_engine_environment.h"
// After Qt: Xlib defines names that Qt uses.
#include <X11/Xlib.h>

#include "x11/x11_connection.h"

namespace {

using namespace std::chrono_literals;
using platform::WindowHandle;
using testsupport::respond;

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new testsupport::WebEngineEnvironment);

common::Picture pictureOf(const std::uint8_t* data) {
    std::int32_t count = 0;
    for (int i = 3; i >= 0; --i) count = (count << 8) | data[-4 + i];
    return common::readBmp(std::span<const std::uint8_t>(data, static_cast<std::size_t>(count)));
}

std::string text(const char* p) { return p ? std::string(p) : std::string("(null)"); }

// Picture n of the results: its size its own.
common::Picture resultPicture(int n) { return testpictures::samplePicture(3 + n, 2 + n % 4); }

TEST(VendraOnTheWebEngine, TheNineCallsAndTheFetchAnswerWhatTheBrowserShows) {
    testsupport::HttpServer server;
    for (int n = 1; n <= 12; ++n)
        server.add("/p/" + std::to_string(n) + ".png", respond(testpictures::encodePng(resultPicture(n)), "image/png"));
    server.add("/spacer.gif", respond(testpictures::encodeGif(testpictures::samplePicture(1, 1)), "image/gif"));
    // The page has no picture of its own: a script fetches the list after a short timer and
    // adds six pictures with a placeholder in src and the real address in data-src, which a
    // second script swaps in; the last six are added with their own address.
    server.add("/list.json", respond("[1,2,3,4,5,6,7,8,9,10,11,12]", "application/json"));
    server.add("/i", respond("<html><body><div id=results></div><script>"
                             "setTimeout(async function () {"
                             "  const list = await (await fetch('/list.json')).json();"
                             "  for (const n of list) {"
                             "    const img = document.createElement('img');"
                             "    if (n <= 6) { img.src = '/spacer.gif'; img.dataset.src = '/p/' + n + '.png'; img.className = 'lazy'; }"
                             "    else img.src = '/p/' + n + '.png';"
                             "    document.getElementById('results').appendChild(img);"
                             "  }"
                             "  setTimeout(function () {"
                             "    for (const img of document.querySelectorAll('img.lazy')) img.src = img.dataset.src;"
                             "  }, 100);"
                             "}, 200);"
                             "</script></body></html>"));

    std::string why;
    vendratest::Vendra vendra;
    ASSERT_TRUE(vendra.load(why)) << why;
    Display* display = platform::x11::display();
    const auto top = static_cast<WindowHandle>(XCreateSimpleWindow(display, platform::x11::root(), 0, 0, 200, 100, 0, 0, 0));
    XFlush(display);
    {
        platform::PageControl control(top, platform::webPageEngine());
        bool loaded = false;
        control.setPageLoadedHandler([&](const std::string&) { loaded = true; });
        control.navigate(server.url("/i?ie=utf-8&src=hao_360so&q=cat"));
        ASSERT_TRUE(testsupport::pumpWebEngine([&] { return loaded; }, 60s));

        // 取图片地址2 … 取图片地址10, as the console calls them with its browser's window.
        for (int n = 2; n <= 10; ++n)
            EXPECT_EQ(text(vendra.address[n](top)), server.url("/p/" + std::to_string(n) + ".png")) << n;
        // 取图片数据 copies the picture the browser shows for an address.
        for (int n : {2, 4, 9}) {
            std::uint8_t* data = vendra.data(top, ("/p/" + std::to_string(n) + ".png").c_str());
            ASSERT_NE(data, nullptr) << n;
            EXPECT_EQ(pictureOf(data), resultPicture(n)) << n;
        }
        EXPECT_EQ(vendra.data(top, "spacer.gif"), nullptr);  // swapped out: the browser no longer shows it
        EXPECT_EQ(vendra.pageOpen("q=cat"), 1);
    }
    vendra.unload();
    XDestroyWindow(display, top);
    XFlush(display);
}

}  // namespace
