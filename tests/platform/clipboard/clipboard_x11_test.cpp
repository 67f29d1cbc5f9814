// The clipboard on a real X server: the shared table of cases, and the traffic with other
// programs that only a real selection has.
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <png.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "common/bmp.h"
#include "platform/backend.h"
#include "platform/clipboard.h"
#include "platform/event_source.h"
#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/support/selection_peer.h"
#include "tests/support/test_pictures.h"
#include "tests/support/x11_backend_environment.h"

namespace {

// The variable exists so that the call runs before main, which registers the environment in time
// for the first test. GoogleTest owns the object from then on and deletes it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(320, 240));

// Handed to the peer's reads: our program answers a request from its event dispatch, so a read on
// this same thread needs these events to run while it waits.
void pump() { platform::dispatchPlatformEvents(); }

using testpictures::gradient;

std::string bmpBytes(const common::Picture& p) {
    std::vector<std::uint8_t> bytes = common::writeBmp(p);
    return std::string(bytes.begin(), bytes.end());
}

// Encodes a picture as PNG, for an owner that offers no bitmap.
std::string pngBytes(const common::Picture& p) {
    std::vector<png_byte> rgb;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            common::Colour c = p.pixel(x, y);
            // A colour is 0x00BBGGRR and the PNG rows want red first: 0x112233 gives the bytes 33,
            // 22, 11 in hex. The shift binds tighter than the mask, so no brackets are needed.
            rgb.insert(rgb.end(), {png_byte(c & 0xFF), png_byte(c >> 8 & 0xFF), png_byte(c >> 16 & 0xFF)});
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = p.width();
    image.height = p.height();
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer given, this call just works out the size needed; the second one writes the
    // image and sets size to the bytes really used. A row stride of 0 means rows packed without
    // gaps, as rgb holds them.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
    out.resize(size);
    return out;
}

class X11Clipboard : public ::testing::Test {
protected:
    // The backend is shared by all tests of this program, so a test that stops early or leaves the
    // clipboard open must not block the next one.
    void TearDown() override { platform::closeClipboard(); }

    // Puts content on the clipboard as this program.
    void putText(const std::string& text) {
        ASSERT_TRUE(platform::openClipboard(1));
        // Emptying first drops what an earlier test left, a picture for example, so that the text
        // is all we offer.
        ASSERT_TRUE(platform::emptyClipboard());
        ASSERT_TRUE(platform::setClipboardText(text));
        platform::closeClipboard();
    }

    testsupport::SelectionPeer peer;
};

TEST_F(X11Clipboard, AnotherProgramReadsOurTextInEveryTextTarget) {
    putText("本次题目是：狗 café");
    EXPECT_EQ(peer.read("UTF8_STRING", pump), "本次题目是：狗 café");
    EXPECT_EQ(peer.read("TEXT", pump), "本次题目是：狗 café");
    // STRING is Latin-1. The seven characters before the space have no place in it and become "?",
    // while é becomes the single byte E9.
    EXPECT_EQ(peer.read("STRING", pump), "??????? caf\xe9");
    EXPECT_FALSE(peer.read("image/bmp", pump).has_value());
}

TEST_F(X11Clipboard, AnotherProgramReadsOurPictureAsBmpAndSeesBothTargets) {
    common::Picture picture = gradient(300, 200);
    ASSERT_TRUE(platform::openClipboard(1));
    platform::emptyClipboard();
    ASSERT_TRUE(platform::setClipboardPicture(picture));
    ASSERT_TRUE(platform::setClipboardText("both"));
    platform::closeClipboard();

    std::optional<std::string> bmp = peer.read("image/bmp", pump);
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(common::readBmp(std::span(reinterpret_cast<const std::uint8_t*>(bmp->data()), bmp->size())), picture);
    std::optional<std::string> targets = peer.read("TARGETS", pump);
    ASSERT_TRUE(targets.has_value());
    // Xlib hands over 32-bit property items as longs, so the count is taken in units of long: on a
    // 64-bit machine 40 bytes are 5 targets.
    EXPECT_EQ(targets->size() / sizeof(long), 5u);  // TARGETS, three texts, image/bmp
}

TEST_F(X11Clipboard, ReadsTextFromAnotherOwner) {
    struct Case {
        std::map<std::string, std::string> content;
        std::string expected;
    };
    // The first owner offers two different texts, so the result shows that UTF8_STRING is
    // preferred to STRING. The second has Latin-1 alone, whose byte E9 must arrive as the UTF-8 é.
    for (const Case& c : {Case{{{"UTF8_STRING", "狗"}, {"STRING", "dog"}}, "狗"},
                          Case{{{"STRING", "caf\xe9"}}, "café"}}) {
        peer.own(c.content);
        ASSERT_TRUE(platform::openClipboard(1));
        EXPECT_TRUE(platform::clipboardHasText());
        EXPECT_FALSE(platform::clipboardHasPicture());
        EXPECT_EQ(platform::clipboardText(), c.expected);
        EXPECT_FALSE(platform::clipboardPicture().has_value());
        platform::closeClipboard();
    }
}

TEST_F(X11Clipboard, ReadsPicturesFromAnotherOwnerAsBmpPngAndPiecewise) {
    common::Picture picture = gradient(120, 90);
    struct Case {
        const char* what;
        std::map<std::string, std::string> content;
        std::size_t incrChunk;
    };
    // The same picture must come out of all three. In the last case the pixels alone, 120 x 90 x 3
    // = 32,400 bytes, do not fit in one piece of 4096.
    for (const Case& c : {Case{"bmp", {{"image/bmp", bmpBytes(picture)}}, 0},
                          Case{"png only", {{"image/png", pngBytes(picture)}}, 0},
                          Case{"bmp in pieces", {{"image/bmp", bmpBytes(picture)}}, 4096}}) {
        SCOPED_TRACE(c.what);
        peer.own(c.content, c.incrChunk);
        ASSERT_TRUE(platform::openClipboard(1));
        EXPECT_TRUE(platform::clipboardHasPicture());
        EXPECT_FALSE(platform::clipboardHasText());
        EXPECT_EQ(platform::clipboardPicture(), picture);
        platform::closeClipboard();
    }
}

TEST_F(X11Clipboard, LargeContentIsHandedOverPiecewise) {
    // A player's 4K screenshot (24.9 MB as BMP), and a long text.
    const common::Picture screenshot = gradient(3840, 2160);
    std::string longText;
    // Goes on until the text passes 3 MB (3 << 20 = 3,145,728 bytes). The running number makes the
    // lines differ, so a lost, repeated or swapped piece shows.
    for (int i = 0; longText.size() < (3u << 20); ++i) longText += "本次题目是：狗 " + std::to_string(i) + "\n";
    struct Case {
        const char* what;
        std::function<void()> put;
        const char* target;
        std::string expected;
    };
    // The put steps are lambdas returning void because ASSERT_TRUE needs that. A failure inside
    // one leaves just the lambda, and the read below then reports the missing content.
    for (const Case& c : {Case{"screenshot", [&] { ASSERT_TRUE(platform::setClipboardPicture(screenshot)); }, "image/bmp",
                               bmpBytes(screenshot)},
                          Case{"long text", [&] { ASSERT_TRUE(platform::setClipboardText(longText)); }, "UTF8_STRING",
                               longText}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::openClipboard(1));
        platform::emptyClipboard();
        c.put();
        platform::closeClipboard();
        std::optional<std::string> read = peer.read(c.target, pump, 60000);
        ASSERT_TRUE(read.has_value());
        // Compared with == inside EXPECT_TRUE so that a failure prints the two sizes and not
        // megabytes of content.
        EXPECT_TRUE(*read == c.expected) << read->size() << " bytes instead of " << c.expected.size();
    }
    // Two readers at once, each served to the end while this program's window thread runs.
    ASSERT_TRUE(platform::openClipboard(1));
    platform::emptyClipboard();
    ASSERT_TRUE(platform::setClipboardPicture(screenshot));
    platform::closeClipboard();
    testsupport::SelectionPeer second;
    std::optional<std::string> first, other;
    std::atomic<int> done{0};
    // The readers get no pump: this thread alone runs the events, in the loop below, while each
    // reader waits on its own peer.
    std::thread readers[] = {std::thread([&] { first = peer.read("image/bmp", nullptr, 60000); ++done; }),
                             std::thread([&] { other = second.read("image/bmp", nullptr, 60000); ++done; })};
    // Each reader stores its result before it raises done, so at 2 both transfers are over. The
    // short sleep keeps the loop from taking a whole processor.
    while (done < 2) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : readers) t.join();
    ASSERT_TRUE(first.has_value() && other.has_value());
    EXPECT_TRUE(*first == bmpBytes(screenshot) && *other == *first);
}

TEST_F(X11Clipboard, APiecewiseAnswerThatIsTooLargeOrNeverEndsIsNoAnswer) {
    const std::string bmp = bmpBytes(gradient(64, 64));
    // A bound against a hang only: an endless answer is given up after a few seconds.
    constexpr auto kHangGuard = std::chrono::seconds(60);
    // One owner announces a huge size, the other keeps sending pieces without an end. Both must
    // read as no picture, and within the guard.
    for (testsupport::Pieces pieces : {testsupport::Pieces::AnnouncingHugeSize, testsupport::Pieces::Endless}) {
        SCOPED_TRACE(static_cast<int>(pieces));
        // A new peer for each pass, so that neither the other pass nor the honest owner at the end
        // shares one with a misbehaving owner.
        testsupport::SelectionPeer owner;
        owner.own({{"image/bmp", bmp}}, 1024, pieces);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(platform::openClipboard(1));
        EXPECT_FALSE(platform::clipboardPicture().has_value());
        platform::closeClipboard();
        EXPECT_LT(std::chrono::steady_clock::now() - start, kHangGuard);
    }
    // An honest owner is read in full afterwards, though the last one may still be writing.
    peer.own({{"image/bmp", bmp}}, 1024);
    ASSERT_TRUE(platform::openClipboard(1));
    EXPECT_EQ(platform::clipboardPicture(), gradient(64, 64));
    platform::closeClipboard();
}

TEST_F(X11Clipboard, APictureThatDoesNotDecodeIsNoPicture) {
    // Both start with the right signature and break off after it, so looking at the first bytes is
    // not enough: the decoding itself has to fail, for the bitmap as well as for the PNG.
    peer.own({{"image/bmp", "BM not a bitmap"}, {"image/png", "\x89PNG broken"}});
    ASSERT_TRUE(platform::openClipboard(1));
    EXPECT_FALSE(platform::clipboardPicture().has_value());
}

TEST_F(X11Clipboard, AnotherProgramTakingTheClipboardReplacesOurContent) {
    putText("ours");
    peer.own({{"UTF8_STRING", "theirs"}});
    ASSERT_TRUE(platform::openClipboard(1));
    EXPECT_EQ(platform::clipboardText(), "theirs");
    platform::closeClipboard();
    // and taking it back serves ours again
    putText("ours again");
    EXPECT_EQ(peer.read("UTF8_STRING", pump), "ours again");
}

TEST_F(X11Clipboard, ALateNoticeOfAnEarlierLossKeepsNewContent) {
    putText("first");
    peer.disown();  // clears the selection; our notice of it is still unread
    // No events are dispatched between the loss and this call. If the late notice were taken for a
    // loss of the present content, "second" would be dropped and the read below would get nothing.
    putText("second");
    EXPECT_EQ(peer.read("UTF8_STRING", pump), "second");
}

TEST_F(X11Clipboard, AnEmptiedClipboardOffersNothing) {
    ASSERT_TRUE(platform::openClipboard(1));
    platform::emptyClipboard();
    platform::closeClipboard();
    EXPECT_FALSE(peer.read("UTF8_STRING", pump).has_value());
    // Clears the selection, so the checks that follow meet a clipboard without any owner, not just
    // one we emptied.
    peer.disown();
    ASSERT_TRUE(platform::openClipboard(1));
    EXPECT_FALSE(platform::clipboardHasText());
    EXPECT_FALSE(platform::clipboardText().has_value());
    EXPECT_FALSE(platform::clipboardPicture().has_value());
}

TEST_F(X11Clipboard, AnOwnerThatNeverAnswersGivesNothingAfterTheBound) {
    // A bare X connection that takes the selection and then never reads its events, so a request
    // for the text gets no reply at all, not even a refusal.
    Display* silent = XOpenDisplay(nullptr);
    Window w = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(silent, XInternAtom(silent, "CLIPBOARD", False), w, CurrentTime);
    // Waits until the server has handled the change of owner. Without it the request could still
    // sit in this connection's buffer and the read would not meet the silent owner.
    XSync(silent, False);
    ASSERT_TRUE(platform::openClipboard(1));
    EXPECT_FALSE(platform::clipboardText().has_value());
    platform::closeClipboard();
    // Closing the connection destroys its window and with it the ownership, so later tests do not
    // wait for this owner.
    XCloseDisplay(silent);
}

}  // namespace

// Runs the shared cases here as well, each on a new X11TestDesktop, under names such as
// X11/ClipboardOnX11.Holds/HoldsTextAndPictureTogetherUntilEmptied.
CONTRACT_ON(X11, Clipboard, contract::X11TestDesktop, contract::clipboardCases());
