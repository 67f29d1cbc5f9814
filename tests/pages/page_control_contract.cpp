// The page-control cases both engines pass, against the loopback HTTP server.
#include "tests/pages/page_control_contract.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <thread>

#include "common/jpeg.h"
#include "common/text936.h"
#include "platform/page_documents.h"
#include "tests/pages/document_access.h"
#include "tests/pages/element_copy.h"
#include "tests/support/http_server.h"
#include "tests/support/test_pictures.h"

namespace pagecontract {
namespace {

using namespace std::chrono_literals;
using platform::PageControl;
using testsupport::respond;

using namespace documentaccess;

// A loopback port that nobody listens on.
int closedPort() {
    // The zeroed address leaves sin_port at 0, which asks the kernel to pick a free port;
    // getsockname then writes the chosen one back into the same struct. The socket never calls
    // listen and is closed before returning, so a connection to that port is refused at once
    // instead of hanging.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the room available and overwrites it with the length it stored, so
    // it has to hold the struct's size beforehand.
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    // The port is stored in network byte order: 8080 is the bytes 1F 90, which a little-endian
    // machine would read as 36895 without ntohs.
    return ntohs(a.sin_port);
}

// Escapes every byte, even plain letters, so binary picture data can stand inside a quoted HTML
// attribute: a quote or angle bracket among the bytes cannot end it early.
std::string percentEncoded(const std::string& bytes) {
    std::string out;
    // Exactly a percent sign, two digits and the terminating NUL.
    char hex[4];
    // The unsigned type matters: a byte such as 0x89 held in a signed char would be widened to a
    // negative int and print as FFFFFF89, cut short by the buffer, instead of 89.
    for (unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
    }
    return out;
}

// Navigates and runs the window thread until the page-loaded handler ran; the address it was
// given, or nothing when the bound ran out.
std::optional<std::string> load(PageHarness& harness, PageControl& control, const std::string& address,
                                std::chrono::milliseconds bound = 60s) {
    std::optional<std::string> loaded;
    // This replaces whatever handler the test had set, and none is left afterwards; a test that
    // collects notifications itself has to set its handler again after calling load.
    control.setPageLoadedHandler([&](const std::string& a) { loaded = a; });
    control.navigate(address);
    // The result of the wait is not needed here: when the bound runs out, the optional is still
    // empty and the caller's comparison or ASSERT_TRUE fails on it.
    harness.pumpUntil([&] { return loaded.has_value(); }, bound);
    // The handler refers to a local variable of this function, so it must be gone before the
    // return; a later notification would otherwise write to a dead stack slot.
    control.setPageLoadedHandler(nullptr);
    return loaded;
}

// Follows one page from its HTML to the clipboard: addresses are resolved, the pictures behind
// them are fetched and decoded, and each element is copied and compared pixel by pixel. The cases
// return void because gtest's ASSERT macros leave the function with a plain return.
void resultsPagePicturesAreDecodedToTheirPixels(PageHarness& harness) {
    testsupport::HttpServer server;
    // The sizes all differ, so a picture attached to the wrong element fails the comparison by its
    // dimensions already.
    common::Picture png = testpictures::samplePicture(9, 4), gif = testpictures::samplePicture(5, 6),
                    webp = testpictures::samplePicture(8, 8), bmp = testpictures::samplePicture(3, 2);
    common::Picture jpegSource(8, 8);  // one flat colour: JPEG keeps it within a step or two
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) jpegSource.setPixel(x, y, 0x3060C0);
    std::string jpeg = testpictures::encodeJpeg(jpegSource, 100);
    server.add("/base/button1.png", respond(testpictures::encodePng(png), "image/png"));
    server.add("/cdn/button2.gif", respond(testpictures::encodeGif(gif), "image/gif"));
    server.add("/base/one.jpg", respond(jpeg, "image/jpeg"));
    server.add("/two.webp", respond(testpictures::encodeWebpLossless(webp), "image/webp"));
    // The content type says nothing about a picture here, yet the test expects it decoded like the
    // others, so a picture must not be refused for its header alone.
    server.add("/base/three.bmp", respond(testpictures::encodeBmp(bmp), "application/octet-stream"));
    // Cutting the server's address at the double slash drops the scheme and keeps host and port.
    // An address starting this way takes its scheme from the page, but ignores the path of the
    // base element.
    std::string authority = server.url("");
    authority = authority.substr(authority.find("//"));
    // The page lies in /dir/ while its base element points to /base/, so button1.png has to become
    // /base/button1.png; resolving against the page's own address would ask for /dir/button1.png.
    // The same JPEG appears twice, and both elements must end up with the picture.
    server.add("/dir/page.html", respond("<html><head><base href='" + server.url("/base/") + "'></head><body>"
                                         "<input type=image src=button1.png>"
                                         "<input type=image src='" + authority + "/cdn/button2.gif'>"
                                         "<input name=q><img src=one.jpg>"
                                         "<div><img src='" + server.url("/two.webp") + "'></div>"
                                         "<img src=one.jpg><img src=three.bmp></body></html>"));

    auto control = harness.makeControl();
    // A control that has not navigated anywhere yet already reports Loading, not Shown or Failed.
    EXPECT_EQ(control->outcome(), platform::PageOutcome::Loading);
    // Comparing the optional with a string checks two things at once: that the notification came
    // within the bound, and which address it carried.
    ASSERT_EQ(load(harness, *control, server.url("/dir/page.html")), server.url("/dir/page.html"));
    EXPECT_EQ(control->outcome(), platform::PageOutcome::Shown);
    ObjectRef document = control->document();
    ObjectRef all = allOf(document);
    ObjectRef inputs = tags(all, "input");
    ASSERT_EQ(length(inputs), 3);
    EXPECT_EQ(text(item(inputs, 0), "src"), server.url("/base/button1.png"));
    EXPECT_EQ(text(item(inputs, 1), "src"), server.url("/cdn/button2.gif"));
    EXPECT_EQ(text(item(inputs, 0), "type"), "image");
    // The third input has no type attribute; as in a browser, the property then reads as text
    // rather than as an empty string.
    EXPECT_EQ(text(item(inputs, 2), "type"), "text");
    ObjectRef images = tags(all, "img");
    // The image inputs are not counted here: only the four img tags are, including the one nested
    // in a div, in document order.
    ASSERT_EQ(length(images), 4);
    EXPECT_EQ(text(item(images, 0), "src"), server.url("/base/one.jpg"));
    EXPECT_EQ(text(item(images, 1), "src"), server.url("/two.webp"));
    EXPECT_EQ(text(item(images, 2), "src"), server.url("/base/one.jpg"));
    EXPECT_EQ(text(item(images, 0), "contentEditable"), "inherit");
    // The Referer is the address of the page itself, not that of its base element.
    EXPECT_EQ(server.lastRequestHeader("/base/one.jpg", "Referer"), server.url("/dir/page.html"));

    struct Expected { ObjectRef element; common::Picture picture; };
    common::Picture jpegDecoded;
    // JPEG is lossy, so the source picture is no valid expectation. The expected pixels come from
    // decoding the very bytes that the server sends.
    ASSERT_TRUE(common::decodeJpeg({reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()}, jpegDecoded));
    for (const Expected& e : {Expected{item(inputs, 0), png}, Expected{item(inputs, 1), gif},
                              Expected{item(images, 0), jpegDecoded}, Expected{item(images, 1), webp},
                              Expected{item(images, 2), jpegDecoded}, Expected{item(images, 3), bmp}}) {
        // copyElement yields 1 when a picture was put on the clipboard and 0 when there was none
        // to copy. Stopping at a failure here keeps the next lines from comparing a picture left
        // by the previous round.
        ASSERT_EQ(copyElement(document, e.element), 1) << text(e.element, "src");
        auto copied = pictureOnClipboard();
        ASSERT_TRUE(copied.has_value());
        EXPECT_EQ(*copied, e.picture) << text(e.element, "src");
    }
}

// Four ways for a picture to be missing: damaged data, two headers that claim enormous sizes, and
// an address the server does not know. A failed copy must leave what is on the clipboard
// untouched.
void pictureThatCannotBeShownCopiesNothing(PageHarness& harness) {
    testsupport::HttpServer server;
    // The eight signature bytes are those of a real PNG, so recognising the format succeeds and
    // the failure comes from what follows.
    server.add("/broken.png", respond("\x89PNG\r\n\x1a\nthis is not the rest of a png", "image/png"));
    // 100000 by 100000 is ten thousand million pixels, about 40 GB at four bytes each, so the
    // claimed size has to be refused before memory is reserved for it.
    server.add("/huge.png", respond(testpictures::pngClaiming(100000, 100000), "image/png"));
    // GIF stores width and height in 16 bits each, which makes this the largest size its header
    // can claim.
    server.add("/huge.gif", respond(testpictures::gifClaiming(65535, 65535), "image/gif"));
    server.add("/page.html", respond("<img src=broken.png><img src=huge.png><img src=huge.gif><img src=gone.png>"));
    auto control = harness.makeControl();
    ASSERT_TRUE(load(harness, *control, server.url("/page.html")));
    // Puts a known text on the clipboard as a marker, then closes it again so that the copies
    // below do not meet a clipboard still held open by the test.
    ASSERT_TRUE(platform::openClipboard(0));
    platform::emptyClipboard();
    platform::setClipboardText("kept");
    platform::closeClipboard();

    ObjectRef images = imagesOf(control->document());
    ASSERT_EQ(length(images), 4);
    const char* paths[] = {"/broken.png", "/huge.png", "/huge.gif", "/gone.png"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(copyElement(control->document(), item(images, i)), 0) << i;
        // The element stays in the document with its resolved address even though it has no
        // picture.
        EXPECT_EQ(text(item(images, i), "src"), server.url(paths[i]));
    }
    ASSERT_TRUE(platform::openClipboard(0));
    EXPECT_EQ(platform::clipboardText(), "kept");
    EXPECT_FALSE(platform::clipboardHasPicture());
    platform::closeClipboard();
}

// Logs in on one page and then follows two redirects to a page that needs the login. The cookie
// from the first navigation must therefore be kept by the control, sent after the redirects, and
// sent again with the request for the picture.
void redirectsCookiesAndCompressedBodies(PageHarness& harness) {
    testsupport::HttpServer server;
    common::Picture picture = testpictures::samplePicture(4, 4);
    server.add("/login", respond("welcome").settingCookie("session=42; Path=/"));
    server.addRedirect("/start", "/next", 301);
    server.addRedirect("/next", "/private/page.html", 302);
    server.add("/private/page.html", respond("<body><img src=pic.png>" + std::string(20000, ' ') + "</body>")
                                         .gzipped()
                                         .requiringCookie("session=42"));
    // The picture asks for the cookie as well, so a picture request made without the page's
    // cookies would show up as a failed copy below.
    server.add("/private/pic.png", respond(testpictures::encodePng(picture), "image/png").requiringCookie("session=42"));

    auto control = harness.makeControl();
    ASSERT_TRUE(load(harness, *control, server.url("/login")));
    // The notification carries the address where the redirects ended, not the one passed to
    // navigate; locationURL and the document's location agree with it.
    ASSERT_EQ(load(harness, *control, server.url("/start")), server.url("/private/page.html"));
    EXPECT_EQ(control->locationURL(), server.url("/private/page.html"));
    EXPECT_EQ(text(control->document(), "location"), server.url("/private/page.html"));
    // A server may compress only when the request offers it, so the offer itself is checked
    // besides the unpacked page.
    EXPECT_NE(server.lastRequestHeader("/private/page.html", "Accept-Encoding").find("gzip"), std::string::npos);
    ObjectRef images = imagesOf(control->document());
    ASSERT_EQ(length(images), 1);
    // Relative addresses are resolved against the final address: pic.png becomes /private/pic.png,
    // whereas resolving against /start would give /pic.png.
    EXPECT_EQ(text(item(images, 0), "src"), server.url("/private/pic.png"));
    ASSERT_EQ(copyElement(control->document(), item(images, 0)), 1);
    EXPECT_EQ(pictureOnClipboard(), picture);
}

void aGbkPageIsReadInItsOwnEncoding(PageHarness& harness) {
    testsupport::HttpServer server;
    // The literal is UTF-8 in this source and is converted to code page 936 before it is served,
    // so the bytes on the wire match the charset named in the header.
    server.add("/gbk.html", respond(common::utf8ToCp936("<p>本次题目是：狗</p><img src=a.png>"),
                                    "text/html; charset=gbk"));
    auto control = harness.makeControl();
    ASSERT_TRUE(load(harness, *control, server.url("/gbk.html")));
    // The text comes back as UTF-8, so it can be compared with the literal directly; bytes passed
    // through undecoded would differ.
    EXPECT_EQ(text(object(getProperty(control->document(), "body")), "innerText"), "本次题目是：狗");
    ObjectRef images = imagesOf(control->document());
    ASSERT_EQ(length(images), 1);
    EXPECT_EQ(text(item(images, 0), "src"), server.url("/a.png"));
}

// A caller waits for the notification to go on, so every kind of failure has to deliver it, with
// the address as it was requested and a document that can still be walked.
void pagesThatFailStillEndInAPageLoadedNotification(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/missing.html", respond("<h1>Not found</h1><img src=/x.png>", "text/html", 404));
    server.add("/broken.html", respond("oops", "text/html", 500));
    // The port was free a moment ago and has no listener, so this address gives a refused
    // connection.
    std::string nobody = "http://127.0.0.1:" + std::to_string(closedPort()) + "/page.html";

    struct Case { std::string address; std::int64_t elements; const char* firstInBody; };
    // The element count includes html, head and body, which exist even when the source has none of
    // them: the 404 page adds h1 and img and gives 5, while bare text or an empty page gives 3.
    // The last field is the tag of the first element in the body, empty when there is none.
    const Case cases[] = {
        {server.url("/missing.html"), 5, "H1"},  // a browser shows the server's own error page
        {server.url("/broken.html"), 3, ""},
        {nobody, 3, ""},                          // refused connection: an empty page
        {"ftp://127.0.0.1/file", 3, ""},          // not http/https: nothing is fetched
        {"no address at all", 3, ""},
    };
    // One control goes through all the cases in turn, so a failed load must also leave it able to
    // navigate again.
    auto control = harness.makeControl();
    for (const Case& c : cases) {
        ASSERT_EQ(load(harness, *control, c.address), c.address);
        // Whatever is shown, the caller is told that the page did not come.
        EXPECT_EQ(control->outcome(), platform::PageOutcome::Failed) << c.address;
        ObjectRef document = control->document();
        ASSERT_TRUE(document) << c.address;
        EXPECT_EQ(text(document, "location"), c.address);
        EXPECT_EQ(length(object(getProperty(document, "all"))), c.elements) << c.address;
        EXPECT_EQ(text(item(allOf(document), 0), "tagName"), c.firstInBody) << c.address;
    }
}

// Covers a time-out on the page itself and one on a single picture. Both end as TimedOut, but the
// first leaves an empty document and the second a page that can be used.
void serverThatNeverAnswersEndsAtTheTimeOut(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/hang.html", respond("").neverAnswering());
    server.add("/slow-picture.html", respond("<img src=hang.png><img src=fine.png>"));
    server.add("/hang.png", respond("").neverAnswering());
    server.add("/fine.png", respond(testpictures::encodePng(testpictures::samplePicture()), "image/png"));

    auto control = harness.makeControl();
    control->setTimeout(400ms);
    auto started = std::chrono::steady_clock::now();
    // The bound of 30 seconds is the test's own limit for waiting and is far above the control's
    // 400 ms, so a notification that arrives comes from the control's time-out.
    ASSERT_EQ(load(harness, *control, server.url("/hang.html"), 30s), server.url("/hang.html"));
    // Deliberately loose compared with 400 ms: it allows for a slow machine and still tells a
    // working time-out from a load that waits on the server.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    EXPECT_EQ(length(object(getProperty(control->document(), "all"))), 3);
    EXPECT_EQ(control->outcome(), platform::PageOutcome::TimedOut);

    // A picture that never comes is no picture; the page and its other pictures are shown.
    control->setTimeout(3s);
    // The longer time-out gives the page and fine.png time to arrive while hang.png uses up the
    // rest.
    ASSERT_TRUE(load(harness, *control, server.url("/slow-picture.html"), 30s));
    EXPECT_EQ(control->outcome(), platform::PageOutcome::TimedOut);
    ObjectRef images = imagesOf(control->document());
    EXPECT_EQ(copyElement(control->document(), item(images, 0)), 0);
    EXPECT_EQ(copyElement(control->document(), item(images, 1)), 1);
}

// A results page with nothing found still has the site's icon and logo: a page like any other,
// loaded without waiting for the time-out.
void aPageOfDecorationOnlyIsShownWithItsPictures(PageHarness& harness) {
    testsupport::HttpServer server;
    const common::Picture icon = testpictures::samplePicture(16, 16), logo = testpictures::samplePicture(120, 40);
    server.add("/favicon.ico", respond(testpictures::encodePng(icon), "image/png"));
    server.add("/logo.png", respond(testpictures::encodePng(logo), "image/png"));
    server.add("/i", respond("<html><head><link rel=icon href=/favicon.ico></head><body>"
                             "<img src=/favicon.ico width=16 height=16><img src=/logo.png>"
                             "<p>没有找到相关图片</p></body></html>"));
    auto control = harness.makeControl();
    control->setTimeout(60s);
    // The test waits longer than the control's own time-out, so a load that stalled would still
    // notify and then show TimedOut in the next check instead of Shown.
    ASSERT_TRUE(load(harness, *control, server.url("/i?q=x"), 90s));
    EXPECT_EQ(control->outcome(), platform::PageOutcome::Shown);
    ObjectRef images = imagesOf(control->document());
    ASSERT_EQ(length(images), 2);
    ASSERT_EQ(copyElement(control->document(), item(images, 1)), 1);
    EXPECT_EQ(pictureOnClipboard(), logo);
}

// Pictures carried in the address itself, once in base64 and once percent-encoded, followed by two
// that must fail. Only the page is registered with the server; the picture bytes come from the
// HTML.
void dataAddressPicturesAreDecoded(PageHarness& harness) {
    testsupport::HttpServer server;
    const common::Picture png = testpictures::samplePicture(6, 3), gif = testpictures::samplePicture(4, 4);
    const std::string pngData = "data:image/png;base64," + testpictures::base64(testpictures::encodePng(png));
    const std::string html = "<img src=\"" + pngData + "\">"
                             "<img src=\"data:image/gif," + percentEncoded(testpictures::encodeGif(gif)) + "\">"
                             "<img src=\"data:image/png;base64,!!not base64!!\">"
                             "<img src=\"data:image/png;base64," + testpictures::base64(testpictures::pngClaiming(100000, 100000)) + "\">";
    server.add("/data.html", respond(html));
    auto control = harness.makeControl();
    ASSERT_TRUE(load(harness, *control, server.url("/data.html")));
    ObjectRef images = imagesOf(control->document());
    ASSERT_EQ(length(images), 4);
    // A data address is already absolute, so it is handed back unchanged.
    EXPECT_EQ(text(item(images, 0), "src"), pngData);
    ASSERT_EQ(copyElement(control->document(), item(images, 0)), 1);
    EXPECT_EQ(pictureOnClipboard(), png);
    ASSERT_EQ(copyElement(control->document(), item(images, 1)), 1);
    EXPECT_EQ(pictureOnClipboard(), gif);
    // Broken bytes, and a size beyond the pictures' limits, are no picture.
    EXPECT_EQ(copyElement(control->document(), item(images, 2)), 0);
    EXPECT_EQ(copyElement(control->document(), item(images, 3)), 0);
}

// The change of address shows at once, the change of content later. The first page has an image on
// purpose: finding none in the document afterwards proves that the old page is no longer served.
void aPageThatHasStartedLoadingIsShownAtItsAddress(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/first.html", respond("<img src=a.png>"));
    // The delay keeps the answer back long enough for the checks made directly after navigate to
    // run while the load is still under way.
    server.add("/second.html", respond("<p>second</p>").delayed(800));
    auto control = harness.makeControl();
    ASSERT_TRUE(load(harness, *control, server.url("/first.html")));

    std::optional<std::string> loaded;
    control->setPageLoadedHandler([&](const std::string& a) { loaded = a; });
    control->navigate(server.url("/second.html"));
    // At once, before the page has come: the control and the document its window serves report
    // the new address, with an empty page.
    EXPECT_EQ(control->locationURL(), server.url("/second.html"));
    // Asks the way another program would, through the control's window: the answer is a token,
    // which is then turned back into a document object. It has to agree with what the control
    // itself reports.
    ObjectRef shown = platform::objectFromToken(platform::answerPageDocumentRequest(control->window()));
    ASSERT_TRUE(shown);
    EXPECT_EQ(text(shown, "location"), server.url("/second.html"));
    EXPECT_EQ(length(imagesOf(shown)), 0);
    // The handler has not run yet; it is called while the harness pumps, not from inside navigate.
    EXPECT_FALSE(loaded);

    ASSERT_TRUE(harness.pumpUntil([&] { return loaded.has_value(); }, 30s));
    EXPECT_EQ(text(control->document(), "location"), server.url("/second.html"));
    EXPECT_EQ(text(object(getProperty(control->document(), "body")), "innerText"), "second");
}

void newerNavigationSupersedesTheOlderOne(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/slow.html", respond("<p>slow</p>").delayed(600));
    server.add("/fast.html", respond("<b>fast</b>"));
    auto control = harness.makeControl();
    // Every notification is collected rather than just the last, so that an extra one for the
    // abandoned page is seen.
    std::vector<std::string> loaded;
    control->setPageLoadedHandler([&](const std::string& a) { loaded.push_back(a); });
    control->navigate(server.url("/slow.html"));
    control->navigate(server.url("/fast.html"));
    ASSERT_TRUE(harness.pumpUntil([&] { return !loaded.empty(); }, 30s));
    // A condition that is never true turns pumpUntil into a plain wait that keeps handling events.
    // 1500 ms is well past the slow page's delay of 600 ms.
    harness.pumpUntil([] { return false; }, 1500ms);  // the slow page would have come by now
    EXPECT_EQ(loaded, std::vector<std::string>{server.url("/fast.html")});
    EXPECT_EQ(text(item(allOf(control->document()), 0), "tagName"), "B");
}

// A load is in progress when the control goes away. Destruction must neither wait for the silent
// server nor let the handler run later, and the window must stop answering.
void destroyingTheControlStopsItsLoadAndItsWindow(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/hang.html", respond("").neverAnswering());
    bool called = false;
    platform::WindowHandle window;
    auto started = std::chrono::steady_clock::now();
    {
        // The inner block ends the control's life at a known point; the window handle and the flag
        // are declared outside it because they are checked afterwards.
        auto control = harness.makeControl();
        window = control->window();
        ASSERT_NE(window, 0u);
        control->setPageLoadedHandler([&](const std::string&) { called = true; });
        control->navigate(server.url("/hang.html"));
        harness.pumpUntil([] { return false; }, 300ms);
    }
    // The time includes the 300 ms of pumping and the destructor, which shows that destroying the
    // control does not sit out the hanging request.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // Pumping once more gives a notification that was already queued the chance to arrive and be
    // noticed.
    harness.pumpUntil([] { return false; }, 300ms);
    EXPECT_FALSE(called);
    // The old handle yields the zero token, meaning no document, instead of one belonging to the
    // destroyed control.
    EXPECT_EQ(platform::answerPageDocumentRequest(window), 0u);
}

// What a control shows: its location, its outcome and its document's body text.
struct Shown {
    std::string location;
    platform::PageOutcome outcome;
    std::string body;
    // The default comparison covers all three fields, so one EXPECT_EQ on two snapshots detects a
    // change in any of them.
    bool operator==(const Shown&) const = default;
};
Shown shownBy(const PageControl& control) {
    return {control.locationURL(), control.outcome(), text(object(getProperty(control.document(), "body")), "innerText")};
}

// An early load works out of sight: the shown page, its outcome and the handler stay as they were
// until a navigation to the same address takes the result over. The server's request count tells a
// page taken over from one fetched again.
void aPageLoadedAheadChangesNothingShownAndIsTakenByItsNavigation(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/first.html", respond("<p>first</p>"));
    server.add("/ahead.html", respond("<p>ahead</p>").delayed(300));
    auto control = harness.makeControl();
    ASSERT_TRUE(load(harness, *control, server.url("/first.html")));
    const Shown first = shownBy(*control);

    int notifications = 0;
    control->setPageLoadedHandler([&](const std::string&) { ++notifications; });
    control->loadAhead(server.url("/ahead.html"));
    EXPECT_EQ(control->aheadAddress(), server.url("/ahead.html"));
    // Waiting for the request to reach the server proves that the early load really started;
    // without it the quiet period below would also pass if nothing had happened.
    ASSERT_TRUE(harness.pumpUntil([&] { return server.requestCount("/ahead.html") > 0; }, 30s));
    // Long enough for the page to be in; the shown page stays, and no notification comes.
    harness.pumpUntil([] { return false; }, 2500ms);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(shownBy(*control), first);

    // The navigation takes the page loaded: no second request, the notification follows.
    std::optional<std::string> loaded;
    control->setPageLoadedHandler([&](const std::string& a) { loaded = a; });
    control->navigate(server.url("/ahead.html"));
    EXPECT_EQ(control->locationURL(), server.url("/ahead.html"));
    // Although the page is already in memory, the control passes through Loading as in any
    // navigation, so callers see the same order of events either way.
    EXPECT_EQ(control->outcome(), platform::PageOutcome::Loading);
    EXPECT_FALSE(loaded) << "the notification comes after navigate() has returned";
    ASSERT_TRUE(harness.pumpUntil([&] { return loaded.has_value(); }, 5s));
    EXPECT_EQ(*loaded, server.url("/ahead.html"));
    EXPECT_EQ(shownBy(*control), (Shown{server.url("/ahead.html"), platform::PageOutcome::Shown, "ahead"}));
    EXPECT_EQ(server.requestCount("/ahead.html"), 1);
    // Taking the page also clears the early address, so nothing is left that a second navigation
    // could reuse.
    EXPECT_EQ(control->aheadAddress(), "");

    // Taken once: the next navigation there loads again.
    ASSERT_TRUE(load(harness, *control, server.url("/ahead.html")));
    EXPECT_EQ(server.requestCount("/ahead.html"), 2);
}

// Here the navigation comes before the early load has finished. It must join the running request
// instead of starting its own.
void aNavigationTakesALoadAheadStillUnderWay(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/slow.html", respond("<p>slow</p>").delayed(1500));
    auto control = harness.makeControl();
    control->loadAhead(server.url("/slow.html"));
    // Once the server has counted the request, its answer is still held back for 1500 ms, so the
    // navigation below meets a load that is under way.
    ASSERT_TRUE(harness.pumpUntil([&] { return server.requestCount("/slow.html") > 0; }, 30s));
    std::optional<std::string> loaded;
    control->setPageLoadedHandler([&](const std::string& a) { loaded = a; });
    control->navigate(server.url("/slow.html"));
    ASSERT_TRUE(harness.pumpUntil([&] { return loaded.has_value(); }, 30s));
    EXPECT_EQ(shownBy(*control), (Shown{server.url("/slow.html"), platform::PageOutcome::Shown, "slow"}));
    // A single request shows that the running load was carried on; cancelling it and starting
    // again would make two.
    EXPECT_EQ(server.requestCount("/slow.html"), 1);
}

// There is room for one early load at a time: asking for b drops a, and navigating to c drops b.
// Neither dropped page may notify or be shown.
void anotherAddressOrANavigationElsewhereDropsTheLoadAhead(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/a.html", respond("<p>a</p>").delayed(1000));
    server.add("/b.html", respond("<p>b</p>").delayed(1000));
    server.add("/c.html", respond("<p>c</p>"));
    auto control = harness.makeControl();
    std::vector<std::string> loaded;
    control->setPageLoadedHandler([&](const std::string& a) { loaded.push_back(a); });

    control->loadAhead(server.url("/a.html"));
    ASSERT_TRUE(harness.pumpUntil([&] { return server.requestCount("/a.html") > 0; }, 30s));
    control->loadAhead(server.url("/b.html"));
    EXPECT_EQ(control->aheadAddress(), server.url("/b.html"));
    // b has to be requested before it is asked for again; the count of 1 checked further down then
    // proves that the repeated call sent nothing.
    ASSERT_TRUE(harness.pumpUntil([&] { return server.requestCount("/b.html") > 0; }, 30s));
    // Asking again for the address under way changes nothing.
    control->loadAhead(server.url("/b.html"));
    control->navigate(server.url("/c.html"));
    EXPECT_EQ(control->aheadAddress(), "");
    ASSERT_TRUE(harness.pumpUntil([&] { return !loaded.empty(); }, 30s));
    harness.pumpUntil([] { return false; }, 1500ms);  // the dropped pages would have come by now
    // Exactly one entry: neither a nor b, both delayed by 1000 ms, got through during the extra
    // wait.
    EXPECT_EQ(loaded, std::vector<std::string>{server.url("/c.html")});
    EXPECT_EQ(shownBy(*control).body, "c");
    EXPECT_EQ(server.requestCount("/b.html"), 1);

    // Dropped pages are loaded again when asked for.
    loaded.clear();
    control->navigate(server.url("/a.html"));
    ASSERT_TRUE(harness.pumpUntil([&] { return !loaded.empty(); }, 30s));
    EXPECT_EQ(shownBy(*control).body, "a");
    // One request from the early load that was dropped and one from this navigation: nothing of
    // the dropped load was kept.
    EXPECT_EQ(server.requestCount("/a.html"), 2);

    control->loadAhead(server.url("/b.html"));
    control->dropLoadAhead();
    EXPECT_EQ(control->aheadAddress(), "");
}

// A failed early load is not kept as a result. If it were, the navigation would show the old error
// page although the address works by now.
void aLoadAheadThatFailedIsLoadedAgainByItsNavigation(PageHarness& harness) {
    testsupport::HttpServer server;
    auto control = harness.makeControl();
    int notifications = 0;
    control->setPageLoadedHandler([&](const std::string&) { ++notifications; });
    control->loadAhead(server.url("/later.html"));  // not there yet: the server's error page
    ASSERT_TRUE(harness.pumpUntil([&] { return server.requestCount("/later.html") > 0; }, 30s));
    // Gives the error answer time to arrive, so that the navigation meets a load that has failed
    // rather than one still running.
    harness.pumpUntil([] { return false; }, 2000ms);
    EXPECT_EQ(notifications, 0);

    // The page appears on the server between the two requests, which makes the second answer
    // differ from the first.
    server.add("/later.html", respond("<p>there</p>"));
    ASSERT_TRUE(load(harness, *control, server.url("/later.html")));
    EXPECT_EQ(shownBy(*control).body, "there");
    EXPECT_EQ(control->outcome(), platform::PageOutcome::Shown);
    // The request for the address that was not there yet counts too, so the total is 2.
    EXPECT_EQ(server.requestCount("/later.html"), 2);
}

// The order is navigate, then loadAhead while the first page is still on its way. The early load
// must not supersede the navigation the way a second navigate would.
void aLoadAheadWaitsForTheNavigationUnderWay(PageHarness& harness) {
    testsupport::HttpServer server;
    server.add("/shown.html", respond("<p>shown</p>").delayed(800));
    server.add("/next.html", respond("<p>next</p>"));
    auto control = harness.makeControl();
    std::vector<std::string> loaded;
    control->setPageLoadedHandler([&](const std::string& a) { loaded.push_back(a); });
    control->navigate(server.url("/shown.html"));
    control->loadAhead(server.url("/next.html"));
    ASSERT_TRUE(harness.pumpUntil([&] { return !loaded.empty(); }, 30s));
    // The list holds the shown page alone: the early load has added no notification of its own.
    EXPECT_EQ(loaded, std::vector<std::string>{server.url("/shown.html")});
    EXPECT_EQ(shownBy(*control).body, "shown");
    // Then the early load starts; its navigation takes it.
    ASSERT_TRUE(harness.pumpUntil([&] { return server.requestCount("/next.html") > 0; }, 30s));
    harness.pumpUntil([] { return false; }, 1500ms);
    control->navigate(server.url("/next.html"));
    // The handler and its list stay in place across both navigations, so the second notification
    // is recognised by the size reaching 2.
    ASSERT_TRUE(harness.pumpUntil([&] { return loaded.size() == 2; }, 30s));
    EXPECT_EQ(shownBy(*control).body, "next");
    EXPECT_EQ(server.requestCount("/next.html"), 1);
}

}  // namespace

// The one entry point of the cases: each pairs a test name with its function, so an engine's test
// file can run the same list with its own harness. A new case must be added here or it will not be
// run.
const std::vector<Case>& pageControlCases() {
    // Built at the first call and kept for the rest of the program, so the returned reference
    // stays valid for tests registered from it.
    static const std::vector<Case> cases = {
        {"ResultsPagePicturesAreDecodedToTheirPixels", resultsPagePicturesAreDecodedToTheirPixels},
        {"PictureThatCannotBeShownCopiesNothingAndLeavesTheClipboard", pictureThatCannotBeShownCopiesNothing},
        {"RedirectsCookiesAndCompressedBodiesAsABrowserFollowsThem", redirectsCookiesAndCompressedBodies},
        {"AGbkPageIsReadInItsOwnEncoding", aGbkPageIsReadInItsOwnEncoding},
        {"PagesThatFailStillEndInAPageLoadedNotification", pagesThatFailStillEndInAPageLoadedNotification},
        {"ServerThatNeverAnswersEndsAtTheTimeOut", serverThatNeverAnswersEndsAtTheTimeOut},
        {"DataAddressPicturesAreDecodedAsABrowserDoes", dataAddressPicturesAreDecoded},
        {"APageOfDecorationOnlyIsShownWithItsPictures", aPageOfDecorationOnlyIsShownWithItsPictures},
        {"APageThatHasStartedLoadingIsShownAtItsAddress", aPageThatHasStartedLoadingIsShownAtItsAddress},
        {"NewerNavigationSupersedesTheOlderOne", newerNavigationSupersedesTheOlderOne},
        {"DestroyingTheControlStopsItsLoadAndItsWindow", destroyingTheControlStopsItsLoadAndItsWindow},
        {"APageLoadedAheadChangesNothingShownAndIsTakenByItsNavigation",
         aPageLoadedAheadChangesNothingShownAndIsTakenByItsNavigation},
        {"ANavigationTakesALoadAheadStillUnderWay", aNavigationTakesALoadAheadStillUnderWay},
        {"AnotherAddressOrANavigationElsewhereDropsTheLoadAhead", anotherAddressOrANavigationElsewhereDropsTheLoadAhead},
        {"ALoadAheadThatFailedIsLoadedAgainByItsNavigation", aLoadAheadThatFailedIsLoadedAgainByItsNavigation},
        {"ALoadAheadWaitsForTheNavigationUnderWay", aLoadAheadWaitsForTheNavigationUnderWay},
    };
    return cases;
}

}  // namespace pagecontract
