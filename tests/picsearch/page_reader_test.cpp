/*
 * Checks how the page reader finds a browser's render window, binds its document and numbers the
 * picture addresses, and how the page test searches the addresses of open pages. Each test builds
 * a window tree on the in-memory desktop, serves fake pages from chosen windows and asks the
 * reader by window handle. The bound document lives in the reader between calls, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include "memory/memory_desktop.h"
#include "picsearch/page_reader.h"
#include "picsearch/page_open_check.h"
#include "platform/backend.h"
#include "platform/page_documents.h"
#include "platform/pending_events.h"
#include "tests/picsearch/fake_page.h"

namespace {
using platform::WindowHandle;
using Address = std::optional<std::string>;

class PageReaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Every window served through the fixture is withdrawn while the desktop is still open.
        for (WindowHandle w : served) platform::stopServingPageDocument(w);
        // One test installs a hook that refers to a local counter; left in place, it would outlive
        // that counter and be called by a later test.
        platform::setPendingEventsHook({});
        platform::closeBackend();
    }
    // A browser control: a top-level window with its render window some levels down.
    WindowHandle browser(std::shared_ptr<fakepage::Page> page, int depth = 1) {
        WindowHandle top = desk.createWindow(0, "Shell Embedding");
        WindowHandle parent = top;
        // Runs depth - 1 times: depth 1 puts the render window directly under the top one, depth 3
        // puts two windows between them.
        for (int i = 1; i < depth; ++i) parent = desk.createWindow(parent, "Shell DocObject View");
        WindowHandle server = desk.createWindow(parent, "Internet Explorer_Server");
        serve(server, std::move(page));
        return top;
    }
    void serve(WindowHandle server, std::shared_ptr<fakepage::Page> page) {
        // The callback holds its own reference, so the page lives as long as it is served even if
        // the test lets go of it.
        platform::servePageDocument(server, [page] { return page; });
        served.push_back(server);
    }
    std::vector<Address> addresses(WindowHandle window, int upTo = 6) {
        std::vector<Address> list;
        // Pictures are numbered from 1, and a number past the end gives nullopt, so a list shorter
        // than upTo shows its end.
        for (int n = 1; n <= upTo; ++n) list.push_back(reader.GetPictureAddress(window, n));
        return list;
    }

    platform::memory::MemoryDesktop& desk = platform::memory::openDesktop();
    picsearch::PageReader reader;
    std::vector<WindowHandle> served;
};

// The read counters on the fake elements show how far a call went. A reader that built the whole
// list for each address would read all 5003 sources every time.
TEST_F(PageReaderTest, AnAddressCallReadsNoElementAfterThePictureItReturns) {
    auto page = std::make_shared<fakepage::Page>();
    std::vector<fakepage::ElementRef> inputs, images;
    for (int i = 0; i < 3; ++i) inputs.push_back(page->add("input", "http://h/b" + std::to_string(i) + ".png", "image"));
    for (int i = 0; i < 5000; ++i) images.push_back(page->add("img", "http://h/" + std::to_string(i) + ".jpg"));
    WindowHandle w = browser(page);
    auto reads = [](const std::vector<fakepage::ElementRef>& elements) {
        int n = 0;
        for (const auto& e : elements) n += e->srcReads;
        return n;
    };

    EXPECT_EQ(reader.GetPictureAddress(w, 2), "http://h/b1.png");
    EXPECT_EQ(reads(inputs), 2);
    EXPECT_EQ(reads(images), 0);
    // Number 10 is the seventh img after three image buttons, hence 6.jpg. The call starts over,
    // so the button count goes from 2 to 2 + 3 = 5, and seven of the images are read.
    EXPECT_EQ(reader.GetPictureAddress(w, 10), "http://h/6.jpg");
    EXPECT_EQ(reads(inputs), 5);
    EXPECT_EQ(reads(images), 7);
    EXPECT_EQ(reader.CollectPictureAddresses().size(), 5003u);  // the whole list when asked for
}

// Buttons precede images whatever their place in the page, and each group keeps document order.
// The text input is left out, the repeated address is listed twice, and the sixth request runs
// past the five entries.
TEST_F(PageReaderTest, ImageButtonsComeFirstThenEveryImgWithDuplicates) {
    auto page = std::make_shared<fakepage::Page>();
    page->add("img", "http://h/1.jpg");
    page->add("input", "http://h/button1.png", "image");
    page->add("input", "", "text");
    page->add("img", "http://h/2.jpg");
    page->add("input", "http://h/button2.png", "image");
    page->add("img", "http://h/1.jpg");
    WindowHandle w = browser(page, 3);

    EXPECT_EQ(addresses(w), (std::vector<Address>{"http://h/button1.png", "http://h/button2.png", "http://h/1.jpg",
                                                  "http://h/2.jpg", "http://h/1.jpg", std::nullopt}));
}

// The test is whether the type occurs in "image", not the reverse: "age" and the empty type do,
// while "images" is longer and does not. Case counts, so "IMAGE" is refused.
TEST_F(PageReaderTest, InputsWhoseTypeOccursInImageAreTaken) {
    struct Case { const char* type; bool taken; };
    for (Case c : {Case{"image", true}, Case{"", true}, Case{"age", true}, Case{"IMAGE", false},
                   Case{"text", false}, Case{"images", false}}) {
        SCOPED_TRACE(c.type);
        auto page = std::make_shared<fakepage::Page>();
        page->add("input", "http://h/in.png", c.type);
        page->add("img", "http://h/img.png");
        WindowHandle w = browser(page);
        // A taken input comes ahead of the img, so the first address alone tells whether it was
        // taken.
        EXPECT_EQ(reader.GetPictureAddress(w, 1), c.taken ? "http://h/in.png" : "http://h/img.png");
    }
}

// The entry keeps its number, so the image after it is still number 2. A caller cannot take
// nullopt as the end of the list.
TEST_F(PageReaderTest, AnElementWithoutSourceIsAnEntryWithoutAddress) {
    auto page = std::make_shared<fakepage::Page>();
    page->add("img", "");
    page->add("img", "http://h/狗.jpg");
    WindowHandle w = browser(page);
    EXPECT_EQ(reader.GetPictureAddress(w, 1), std::nullopt);
    // texts come back in code page 936
    EXPECT_EQ(reader.GetPictureAddress(w, 2), "http://h/\xB9\xB7.jpg");
}

// The deep server sits under the first child and the later one is a direct child of the top
// window. A search by level would find the later one; depth-first order reaches the deep one
// first.
TEST_F(PageReaderTest, TheFirstServerWindowInDepthFirstOrderIsBound) {
    auto deep = std::make_shared<fakepage::Page>();
    deep->add("img", "http://deep/");
    auto later = std::make_shared<fakepage::Page>();
    later->add("img", "http://later/");
    WindowHandle top = desk.createWindow(0, "TForm1");
    WindowHandle panel = desk.createWindow(top, "Panel");
    WindowHandle inner = desk.createWindow(panel, "Shell DocObject View");
    WindowHandle deepServer = desk.createWindow(inner, "Internet Explorer_Server");
    WindowHandle laterServer = desk.createWindow(top, "Internet Explorer_Server");
    serve(deepServer, deep);
    serve(laterServer, later);

    EXPECT_EQ(picsearch::PageReader::SearchServerWindow(top), deepServer);
    EXPECT_EQ(reader.GetPictureAddress(top, 1), "http://deep/");
    // the server window itself binds directly
    EXPECT_EQ(reader.GetPictureAddress(laterServer, 1), "http://later/");
}

// The three siblings have no children and none is a server window, so the search passes each once,
// runs the pending events three times and ends with 0.
TEST_F(PageReaderTest, PendingEventsRunAfterEachSiblingPassed) {
    WindowHandle top = desk.createWindow(0, "Top");
    for (int i = 0; i < 3; ++i) desk.createWindow(top, "Sibling");
    int runs = 0;
    platform::setPendingEventsHook([&] { ++runs; });
    EXPECT_EQ(picsearch::PageReader::SearchServerWindow(top), 0u);
    EXPECT_EQ(runs, 3);
}

// Two kinds of failure differ. When no server window is found, the bound document stays and keeps
// answering; when a server is found but gives no document, the old one is dropped.
TEST_F(PageReaderTest, AFailedBindBeforeAskingKeepsTheLastDocument) {
    auto page = std::make_shared<fakepage::Page>();
    page->add("img", "http://first/");
    WindowHandle w = browser(page);
    ASSERT_EQ(reader.GetPictureAddress(w, 1), "http://first/");

    WindowHandle noServer = desk.createWindow(0, "Plain");
    for (WindowHandle other : {WindowHandle{0x7777}, WindowHandle{0}, noServer}) {
        // A window without a server still counts as a successful bind, although nothing new is
        // bound.
        EXPECT_EQ(reader.BindPage(other), other == noServer);  // a non-window is refused at once
        EXPECT_EQ(reader.GetPictureAddress(other, 1), "http://first/");
    }
    // a server that does not answer drops the document
    WindowHandle silent = desk.createWindow(0, "Internet Explorer_Server");
    EXPECT_FALSE(reader.BindPage(silent));
    // Asked through a window that has no server, so the answer shows what the reader still holds:
    // nothing.
    EXPECT_EQ(reader.GetPictureAddress(noServer, 1), std::nullopt);
}

// A page without a body binds, but its list is empty even though it contains an img.
TEST_F(PageReaderTest, BeforeAnyBindTheListIsEmpty) {
    EXPECT_FALSE(reader.BindPage(0x7777));
    EXPECT_TRUE(reader.CollectPictureAddresses().empty());
    auto bodiless = std::make_shared<fakepage::Page>();
    bodiless->hasBody = false;
    bodiless->add("img", "http://h/");
    WindowHandle w = browser(bodiless);
    EXPECT_TRUE(reader.BindPage(w));
    EXPECT_TRUE(reader.CollectPictureAddresses().empty());
}

// The text is looked for in each page's address, in code page 936 and with case counting. An empty
// text matches as soon as a page answers, but gives 0 while no browser window exists.
TEST_F(PageReaderTest, ThePageTestLooksAtEveryServerWindowsAddress) {
    EXPECT_EQ(picsearch::PageIsOpen(""), 0);  // no browser window at all
    auto blank = std::make_shared<fakepage::Page>();
    auto results = std::make_shared<fakepage::Page>();
    results->location = "http://image.so.com/i?q=狗";
    browser(blank);
    // The matching page belongs to the second browser, so a test that stopped at the first server
    // window would miss it.
    WindowHandle nested = browser(results, 2);
    desk.createWindow(0, "Internet Explorer_Server");  // serves nothing: passed over

    struct Case { std::string text; int expected; };
    for (const Case& c : {Case{"", 1}, Case{"image.so.com", 1}, Case{"IMAGE.so.com", 0}, Case{"\xB9\xB7", 1},
                          Case{"\xB7", 0}, Case{"other", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(picsearch::PageIsOpen(c.text), c.expected);
    }
    std::vector<WindowHandle> servers;
    // Starting from one browser lists just the server below it, not those of the other top-level
    // windows.
    EXPECT_TRUE(picsearch::ListServerWindows(nested, servers));
    EXPECT_EQ(servers.size(), 1u);
}

// Handle 0 starts the listing at the desktop's top-level windows. A server found does not end the
// descent: its own children are listed before its next sibling.
TEST_F(PageReaderTest, ServerWindowsNestedBelowAServerFollowIt) {
    WindowHandle top = desk.createWindow(0, "Top");
    WindowHandle outer = desk.createWindow(top, "Internet Explorer_Server");
    WindowHandle inner = desk.createWindow(outer, "Internet Explorer_Server");
    WindowHandle sibling = desk.createWindow(top, "Internet Explorer_Server");
    std::vector<WindowHandle> servers;
    EXPECT_TRUE(picsearch::ListServerWindows(0, servers));
    EXPECT_EQ(servers, (std::vector<WindowHandle>{outer, inner, sibling}));
}

}  // namespace
