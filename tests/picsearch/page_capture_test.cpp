/*
 * Runs the page capture against a fake document and an in-memory desktop, and checks both the
 * bytes it returns and what it leaves on the clipboard. Each test puts known content on the
 * clipboard, captures by window and address text, then decodes the BMP bytes and compares them
 * with the picture of the expected element. The fixture builds the window tree and serves whatever
 * page it holds at that moment.
 */
#include <gtest/gtest.h>

#include "common/bmp.h"
#include "memory/memory_desktop.h"
#include "picsearch/capture/page_capture.h"
#include "platform/backend.h"
#include "platform/clipboard.h"
#include "platform/page_documents.h"
#include "tests/picsearch/fake_page.h"

namespace {
using platform::WindowHandle;

// An absent value and an empty text are different here: nullopt means the clipboard has no such
// format, and the comparison keeps the two apart.
struct ClipboardContent {
    std::optional<std::string> text;
    std::optional<common::Picture> picture;
    friend bool operator==(const ClipboardContent&, const ClipboardContent&) = default;
};

class PageCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = std::make_shared<fakepage::Page>();
        top = desk.createWindow(0, "Shell Embedding");
        server = desk.createWindow(desk.createWindow(top, "Shell DocObject View"), "Internet Explorer_Server");
        // The callback captures the fixture and reads its page member at each request, so a test
        // may replace the page after this and the new one is served.
        platform::servePageDocument(server, [this] { return page; });
    }
    void TearDown() override {
        // The callback refers to this fixture, so it has to be withdrawn before the fixture is
        // destroyed.
        platform::stopServingPageDocument(server);
        platform::closeBackend();
    }
    static void setClipboard(const ClipboardContent& c) {
        ASSERT_TRUE(platform::openClipboard(0));
        // Emptied first, so that a format missing from the wanted content is not left over from
        // the previous case.
        platform::emptyClipboard();
        if (c.text) platform::setClipboardText(*c.text);
        if (c.picture) platform::setClipboardPicture(*c.picture);
        platform::closeClipboard();
    }
    static ClipboardContent clipboard() {
        ClipboardContent c;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(platform::openClipboard(0));
        c.text = platform::clipboardText();
        c.picture = platform::clipboardPicture();
        platform::closeClipboard();
        return c;
    }
    static common::Picture decoded(const picsearch::Bytes& bytes) { return common::readBmp(bytes); }

    platform::memory::MemoryDesktop& desk = platform::memory::openDesktop();
    std::shared_ptr<fakepage::Page> page;
    WindowHandle top = 0, server = 0;
    picsearch::PageCapture capture;
};

// The address text matches anywhere in the source, so "cat.jpg" finds "cat.jpg?big" first and the
// exact "cat.jpg" after it is never touched.
TEST_F(PageCaptureTest, CopiesTheFirstMatchingImageInDocumentOrder) {
    page->add("input", "http://h/cat.jpg", "image");  // not among the images
    auto other = page->add("img", "http://h/dog.png");
    auto first = page->add("img", "http://h/cat.jpg?big");
    auto second = page->add("img", "http://h/cat.jpg");
    setClipboard({"user text", std::nullopt});

    picsearch::Bytes bytes = capture.CapturePagePicture(top, "cat.jpg");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(decoded(bytes), first->picture);
    // The image is made editable for the copy and switched off afterwards; it ends at "false", not
    // at the "inherit" it began with.
    EXPECT_EQ(first->editableHistory, (std::vector<std::string>{"true", "false"}));
    EXPECT_TRUE(second->editableHistory.empty());
    EXPECT_TRUE(other->editableHistory.empty());
    // The owner is the window the caller passed in, not the server window found below it.
    EXPECT_EQ(capture.ClipboardOwnerWindow, top);
}

TEST_F(PageCaptureTest, PutsBackTextElseABitmapElseKeepsTheCopy) {
    auto image = page->add("img", "http://h/a.png");
    // The image on the page has picture 1, so number 40 cannot be mistaken for the copied one when
    // the clipboard is compared.
    common::Picture user = fakepage::pictureNumber(40);
    struct Case {
        const char* what;
        ClipboardContent before, after;
    };
    // Text takes precedence over a bitmap, and just one of them is put back. With an empty text
    // the bitmap is not restored either, so the copied image remains.
    const Case cases[] = {
        {"text", {"本次题目是：狗", std::nullopt}, {"本次题目是：狗", std::nullopt}},
        {"bitmap", {std::nullopt, user}, {std::nullopt, user}},
        {"text and bitmap: only the text", {"both", user}, {"both", std::nullopt}},
        {"nothing: the copy stays", {std::nullopt, std::nullopt}, {std::nullopt, image->picture}},
        {"an empty text counts as nothing", {"", user}, {std::nullopt, image->picture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setClipboard(c.before);
        picsearch::Bytes bytes = capture.CapturePagePicture(top, "a.png");
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(decoded(bytes), image->picture);
        EXPECT_EQ(clipboard(), c.after);
    }
}

// The page's source is UTF-8 while the caller's text is in code page 936. The character is the two
// bytes B9 B7 there, so both together match, but B7 alone is half a character and must not.
// Matching is case-sensitive, and an empty text matches the first image that has a source.
TEST_F(PageCaptureTest, TheAddressIsMatchedByTheOccurrenceRule) {
    page->add("img", "");
    auto dog = page->add("img", "http://h/\xE7\x8B\x97.jpg");  // 狗: B9 B7 in code page 936
    page->add("img", "http://h/Cat.jpg");
    struct Case { std::string address; bool found; };
    for (const Case& c : {Case{"", true}, Case{"\xB9\xB7", true}, Case{"\xB7.jpg", false}, Case{"cat.jpg", false},
                          Case{"Cat.jpg", true}}) {
        SCOPED_TRACE(c.address);
        setClipboard({"kept", std::nullopt});
        picsearch::Bytes bytes = capture.CapturePagePicture(top, c.address);
        EXPECT_EQ(!bytes.empty(), c.found);
        // Holds for both outcomes: after a match the text has been put back, and without one it is
        // still there.
        EXPECT_EQ(clipboard(), (ClipboardContent{"kept", std::nullopt}));
    }
    EXPECT_EQ(decoded(capture.CapturePagePicture(top, "")), dog->picture);  // the first non-empty src
}

TEST_F(PageCaptureTest, FailuresGiveNoBytesAndLeaveTheClipboardAlone) {
    page->add("img", "http://h/a.png");
    struct Case {
        const char* what;
        // Run inside the loop, after the fresh page is in place; the lambdas reach the page
        // through the fixture and so change the current one.
        std::function<void()> arrange;
        WindowHandle window;
    };
    WindowHandle bare = desk.createWindow(0, "Plain");
    const Case cases[] = {
        {"no server window", [] {}, bare},
        {"not a window", [] {}, 0x7777},
        {"no images", [&] { page->elements.clear(); }, top},
        {"no control range", [&] { page->hasControlRange = false; }, top},
        {"the support probe", [&] { page->elements.front()->contentEditable = "undefined"; }, top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page for each case undoes what the previous one arranged, such as cleared elements
        // or a missing control range.
        page = std::make_shared<fakepage::Page>();
        page->add("img", "http://h/a.png");
        c.arrange();
        setClipboard({"kept", std::nullopt});
        // Reset so that an owner set on a failing path would show in the check below.
        capture.ClipboardOwnerWindow = 0;
        EXPECT_TRUE(capture.CapturePagePicture(c.window, "a.png").empty());
        EXPECT_EQ(clipboard(), (ClipboardContent{"kept", std::nullopt}));
        EXPECT_EQ(capture.ClipboardOwnerWindow, 0u);
    }
}

// The copy command does nothing here, so a bitmap already on the clipboard could pass for the
// result. The second case starts with such a bitmap and expects no bytes, yet finds the bitmap
// back afterwards.
TEST_F(PageCaptureTest, ACopyThatLeavesNoBitmapGivesNothingButRestores) {
    page->add("img", "http://h/a.png");
    page->copies = false;
    common::Picture earlier = fakepage::pictureNumber(30);
    for (const ClipboardContent& before : {ClipboardContent{"kept", std::nullopt}, ClipboardContent{std::nullopt, earlier}}) {
        setClipboard(before);
        // never the picture the clipboard held before
        EXPECT_TRUE(capture.CapturePagePicture(server, "a.png").empty());
        EXPECT_EQ(clipboard(), before);
    }
}

// Pictures enter and leave as BMP bytes: a written picture reads back equal, and a clipboard with
// text alone reads as no bytes.
TEST_F(PageCaptureTest, PuttingAndReadingPicturesGoesThroughBmpBytes) {
    common::Picture picture = fakepage::pictureNumber(9);
    capture.PutPictureOnClipboard(common::writeBmp(picture));
    EXPECT_EQ(decoded(capture.ReadClipboardPicture()), picture);
    setClipboard({"text only", std::nullopt});
    EXPECT_TRUE(capture.ReadClipboardPicture().empty());
    capture.PutPictureOnClipboard({'B', 'M', 1, 2});  // bytes that make no bitmap change nothing
    EXPECT_EQ(clipboard(), (ClipboardContent{"text only", std::nullopt}));
}

}  // namespace
