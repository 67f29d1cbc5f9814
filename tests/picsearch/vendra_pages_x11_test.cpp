// Vendra.so reading real pages: the page control loads them from a loopback HTTP server under
// Xvfb, and the capture goes through the real X clipboard, shared with another program.
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <poll.h>

#include <chrono>

#include "common/bmp.h"
#include "common/jpeg.h"
#include "pages/page_control.h"
#include "platform/backend.h"
#include "platform/event_source.h"
#include "tests/picsearch/vendra_exports.h"
#include "tests/support/http_server.h"
#include "tests/support/selection_peer.h"
#include "tests/support/test_pictures.h"
#include "tests/support/x11_backend_environment.h"
#include "x11/x11_connection.h"

namespace {
using platform::WindowHandle;

// gtest takes ownership and sets the environment up before any SetUpTestSuite runs, so the desktop
// is ready when the library is loaded there.
const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));

void pump() { platform::dispatchPlatformEvents(); }

// The span only points into s, so the string must outlive it.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

testsupport::HttpResponse response(std::string contentType, std::string body) {
    testsupport::HttpResponse r;
    r.contentType = std::move(contentType);
    r.body = std::move(body);
    return r;
}

// Needs a non-null result of the data export. The byte count sits in the four bytes before the
// data, lowest first: 46 01 00 00 is folded from the last byte down to 0x146, so 326 bytes are
// read as a BMP file.
common::Picture pictureOf(const std::uint8_t* data) {
    std::int32_t count = 0;
    for (int i = 3; i >= 0; --i) count = (count << 8) | data[-4 + i];
    return common::readBmp(std::span<const std::uint8_t>(data, static_cast<std::size_t>(count)));
}

// The server, the library and the expected pictures are made once for the suite, while each test
// gets its own window and page control. Whatever the library keeps between calls therefore carries
// over from one test to the next.
class VendraPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new testsupport::HttpServer;
        png = testpictures::samplePicture(7, 5);
        gif = testpictures::samplePicture(6, 4);
        std::string jpegBytes = testpictures::encodeJpeg(testpictures::samplePicture(16, 8));
        // JPEG loses detail, so the expected picture is the decoded file and not the sample that
        // was encoded.
        ASSERT_TRUE(common::decodeJpeg(bytesOf(jpegBytes), jpeg));
        server->add("/pics/one.jpg", response("image/jpeg", jpegBytes));
        server->add("/pics/button1.png", response("image/png", testpictures::encodePng(png)));
        server->add("/pics/button2.png", response("image/png", testpictures::encodePng(png)));
        server->add("/pics/notype.png", response("image/png", testpictures::encodePng(png)));
        server->add("/pics/two.gif", response("image/gif", testpictures::encodeGif(gif)));
        // The PNG signature is right but no image follows, so the element has an address and no
        // picture that can be copied.
        server->add("/pics/broken.png", response("image/png", "\x89PNG\r\n\x1a\n not really"));
        // Mixes relative, rooted and absolute addresses, two spellings of the image type, an input
        // without a type, a repeated picture and a character outside ASCII. Buttons and images
        // alternate, so the order of the list cannot be mistaken for the order in the page.
        server->add("/results.html", response("text/html", "<html><body>"
                                              "<img src=\"pics/one.jpg\">"
                                              "<input type=\"image\" src=\"/pics/button1.png\">"
                                              "<input src=\"pics/notype.png\">"
                                              "<img src=\"" + server->url("/pics/two.gif") + "\">"
                                              "<p><input type=\"IMAGE\" src=\"pics/button2.png\"></p>"
                                              "<img src=\"pics/one.jpg\">"
                                              "<img src=\"about:狗x\">"
                                              "<img src=\"pics/broken.png\">"
                                              "</body></html>"));
        server->add("/one.html", response("text/html", "<html><body><p>only</p><img src=\"pics/two.gif\"></body></html>"));
        server->add("/inline.html", response("text/html", "<html><body><img src=\"data:image/png;base64," +
                                                              testpictures::base64(testpictures::encodePng(png)) + "\"></body></html>"));
        // The request stays open, which holds a navigation in its loading state for as long as a
        // test needs.
        server->add("/late.html", testsupport::respond("").neverAnswering());
        std::string why;
        vendra = new vendratest::Vendra;
        ASSERT_TRUE(vendra->load(why)) << why;
    }
    static void TearDownTestSuite() {
        vendra->unload();
        delete vendra;
        delete server;
    }

    void SetUp() override {
        Display* d = platform::x11::display();
        top = static_cast<WindowHandle>(XCreateSimpleWindow(d, platform::x11::root(), 0, 0, 200, 100, 0, 0, 0));
        // Sends the buffered create request to the X server before the control is built inside
        // this window.
        XFlush(d);
        control = std::make_unique<platform::PageControl>(top);
    }
    void TearDown() override {
        // The control goes before its parent, because destroying an X window also destroys the
        // windows inside it.
        control.reset();
        XDestroyWindow(platform::x11::display(), top);
        XFlush(platform::x11::display());
    }

    // Loads the page and lets the window thread run until it is shown.
    void show(const std::string& path) {
        bool loaded = false;
        control->setPageLoadedHandler([&](const std::string&) { loaded = true; });
        control->navigate(server->url(path));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!loaded && std::chrono::steady_clock::now() < deadline) {
            pump();
            pollfd watch{platform::eventSourceFd(), POLLIN, 0};
            // Waits for platform events for at most 20 ms, so the loop neither spins nor sleeps
            // past the deadline when nothing arrives.
            poll(&watch, 1, 20);
        }
        ASSERT_TRUE(loaded) << path;
    }
    // Copies the text before another call can replace it, and turns null into a word that can be
    // compared and printed.
    std::string text(char* p) { return p ? std::string(p) : std::string("(null)"); }

    static inline testsupport::HttpServer* server = nullptr;
    static inline vendratest::Vendra* vendra = nullptr;
    static inline common::Picture png, gif, jpeg;
    WindowHandle top = 0;
    std::unique_ptr<platform::PageControl> control;
};

// Image buttons come first and img elements after them, each group in page order. That gives two
// buttons and five images, so exports 8 to 10 return null. The input without a type is left out, a
// repeated address is listed twice, and 狗 comes back as its code page 936 bytes B9 B7.
TEST_F(VendraPages, TheAddressesOfAResultsPageInTheirListOrder) {
    show("/results.html");
    const std::string expected[] = {
        server->url("/pics/button1.png"), server->url("/pics/button2.png"), server->url("/pics/one.jpg"),
        server->url("/pics/two.gif"),     server->url("/pics/one.jpg"),     "about:\xB9\xB7x",
        server->url("/pics/broken.png"),  "(null)",                         "(null)",
        "(null)"};
    // Exports count from 1 and the array from 0: export 3 is compared with expected[2], the first
    // img after the two buttons.
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(text(vendra->address[n](top)), expected[n - 1]) << n;
    // the render window itself binds directly
    EXPECT_EQ(text(vendra->address[3](control->window())), server->url("/pics/one.jpg"));
}

TEST_F(VendraPages, APageOfExactlyOnePicture) {
    show("/one.html");
    EXPECT_EQ(text(vendra->address[1](top)), server->url("/pics/two.gif"));
    EXPECT_EQ(vendra->address[2](top), nullptr);
    std::uint8_t* data = vendra->data(top, "");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(pictureOf(data), gif);
}

// Empty and null text pick the first img, one.jpg, although button1.png leads the address list.
// Matching is case-sensitive, and broken.png matches an element but yields no data.
TEST_F(VendraPages, PictureDataEqualsTheDecodedSource) {
    show("/results.html");
    struct Case { const char* address; const common::Picture* picture; };
    for (Case c : {Case{"one.jpg", &jpeg}, Case{"two.gif", &gif}, Case{"", &jpeg}, Case{nullptr, &jpeg},
                   Case{"ONE.jpg", nullptr}, Case{"absent.png", nullptr}, Case{"broken.png", nullptr},
                   Case{"button1.png", nullptr} /* buttons are not among the images */}) {
        SCOPED_TRACE(c.address ? c.address : "null");
        std::uint8_t* data = vendra->data(top, c.address);
        if (!c.picture) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(pictureOf(data), *c.picture);
    }
}

// The copy passes through the shared clipboard, so each step gives the peer some content, fetches
// a picture, and then reads as another program would.
TEST_F(VendraPages, TheClipboardOfAnotherProgramIsPutBack) {
    show("/results.html");
    testsupport::SelectionPeer peer;
    common::Picture theirs = testpictures::samplePicture(3, 3);

    peer.own({{"UTF8_STRING", "本次题目是：狗"}});
    ASSERT_NE(vendra->data(top, "two.gif"), nullptr);
    EXPECT_EQ(peer.read("UTF8_STRING", pump), "本次题目是：狗");
    // The copied picture must not linger beside the text that was put back.
    EXPECT_FALSE(peer.read("image/bmp", pump).has_value());

    peer.own({{"image/bmp", testpictures::encodeBmp(theirs)}});
    ASSERT_NE(vendra->data(top, "two.gif"), nullptr);
    std::optional<std::string> bmp = peer.read("image/bmp", pump);
    ASSERT_TRUE(bmp.has_value());
    // Compares the decoded pictures, so the BMP bytes themselves need not be identical.
    EXPECT_EQ(common::readBmp(bytesOf(*bmp)), theirs);

    // an empty clipboard keeps the copied picture
    peer.disown();
    // With no earlier content to restore, the GIF that was just copied stays on the clipboard.
    ASSERT_NE(vendra->data(top, "two.gif"), nullptr);
    bmp = peer.read("image/bmp", pump);
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(common::readBmp(bytesOf(*bmp)), gif);

    // a failed copy (a picture that does not decode) leaves content that it cannot put back
    peer.own({{"text/uri-list", "file:///home/player/%E7%8B%97.png\r\n"}});
    EXPECT_EQ(vendra->data(top, "broken.png"), nullptr);
    EXPECT_EQ(peer.read("text/uri-list", pump), "file:///home/player/%E7%8B%97.png\r\n");

    // nothing matched: the clipboard is not touched
    peer.own({{"UTF8_STRING", "untouched"}});
    EXPECT_EQ(vendra->data(top, "absent.png"), nullptr);
    EXPECT_EQ(peer.read("UTF8_STRING", pump), "untouched");
}

// The text may match any part of the full address, including the server's host, but only in the
// same case.
TEST_F(VendraPages, ThePageTestFindsTheLoadedPageByItsAddress) {
    show("/results.html");
    struct Case { const char* text; int expected; };
    for (Case c : {Case{"", 1}, Case{nullptr, 1}, Case{"results.html", 1}, Case{"Results.html", 0},
                   Case{"127.0.0.1", 1}, Case{"other.html", 0}}) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(vendra->pageOpen(c.text), c.expected);
    }
}

TEST_F(VendraPages, APictureGivenByItsDataAddressIsCopiedOut) {
    show("/inline.html");
    const std::string address = text(vendra->address[1](top));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(address.rfind("data:image/png;base64,", 0), 0u) << address;
    // The start of a data address is enough to select the picture, just as part of a file name is.
    // PNG is lossless, so the result must equal the original sample.
    std::uint8_t* data = vendra->data(top, "data:image/png");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(pictureOf(data), png);
}

TEST_F(VendraPages, ThePageTestCountsAPageThatHasStartedLoading) {
    show("/one.html");
    control->navigate(server->url("/late.html"));  // never answers
    // No events are pumped after navigate, so the new address must count at once, before any
    // answer from the server, and the earlier page's address must already have stopped matching.
    EXPECT_EQ(vendra->pageOpen("late.html"), 1);
    EXPECT_EQ(vendra->pageOpen("one.html"), 0);
}

}  // namespace
