/*
 * Checks the library against an in-memory desktop and a fake page, so no X server or real page
 * control takes part. Each test starts with one page served for a child window of top, binds the
 * exports, and calls them with a window handle or a piece of an address. The calls return raw
 * pointers into storage that the library keeps, so much of the checking is about how long a result
 * lives: until the same export is called again, or until the unload.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/bmp.h"
#include "memory/memory_desktop.h"
#include "platform/backend.h"
#include "platform/clipboard.h"
#include "platform/page_documents.h"
#include "tests/picsearch/fake_page.h"
#include "tests/picsearch/vendra_exports.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Only a build with AddressSanitizer can tell that memory was freed; in other builds the macro
// below checks nothing and just keeps the pointer used.
#define EXPECT_FREED(pointer) EXPECT_TRUE(__asan_address_is_poisoned(pointer))
#else
#define EXPECT_FREED(pointer) (void)(pointer)
#endif

namespace {
using platform::WindowHandle;

// Reads four bytes, lowest first, at a signed offset from p: 78 56 34 12 gives 0x12345678. Going
// from i = 3 down puts the last byte highest.
std::int32_t int32Before(const std::uint8_t* p, int offset) {
    std::int32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[offset + i];
    return v;
}

class VendraLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        page = std::make_shared<fakepage::Page>();
        page->location = "http://image.so.com/i?ie=utf-8&src=hao_360so&q=%E7%8B%97";
        page->add("input", "http://h/button.png", "image");
        page->add("img", "http://h/a.jpg");
        page->add("img", "http://h/B.jpg");
        top = desk.createWindow(0, "Shell Embedding");
        server = desk.createWindow(top, "Internet Explorer_Server");
        platform::servePageDocument(server, [this] { return page; });
        std::string why;
        ASSERT_TRUE(vendra.load(why)) << why;
    }
    // The library is unloaded first, while the desktop and the served page it was bound to still
    // exist.
    void TearDown() override {
        vendra.unload();
        platform::stopServingPageDocument(server);
        platform::closeBackend();
    }

    platform::memory::MemoryDesktop& desk = platform::memory::openDesktop();
    std::shared_ptr<fakepage::Page> page;
    WindowHandle top = 0, server = 0;
    vendratest::Vendra vendra;
};

// A second call to an export frees that export's previous text and leaves the other exports' texts
// alone.
TEST_F(VendraLibrary, EachAddressExportOwnsItsOwnSlot) {
    char* second = vendra.address[2](top);
    char* third = vendra.address[3](top);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(second, "http://h/a.jpg");
    EXPECT_STREQ(third, "http://h/B.jpg");
    EXPECT_STREQ(vendra.address[1](top), "http://h/button.png");

    page->elements[1]->src = "http://h/changed.jpg";  // the returned text is a copy
    EXPECT_STREQ(second, "http://h/a.jpg");
    char* again = vendra.address[2](top);
    EXPECT_STREQ(again, "http://h/changed.jpg");
    EXPECT_FREED(second);
    EXPECT_STREQ(third, "http://h/B.jpg");

    // The page has three addresses, so the exports from 4 on have nothing to return.
    for (int n = 4; n <= 10; ++n) EXPECT_EQ(vendra.address[n](top), nullptr) << n;
}

// Each address export remembers the document it last bound: with 0x7777, export 1 still reads the
// other page while export 2 still reads the fixture's page.
TEST_F(VendraLibrary, ANonWindowAfterAGoodBindReadsTheEarlierDocument) {
    ASSERT_NE(vendra.address[2](server), nullptr);
    auto other = std::make_shared<fakepage::Page>();
    other->add("img", "http://other/");
    WindowHandle otherServer = desk.createWindow(0, "Internet Explorer_Server");
    platform::servePageDocument(otherServer, [other] { return other; });
    EXPECT_STREQ(vendra.address[1](otherServer), "http://other/");
    EXPECT_STREQ(vendra.address[1](0x7777), "http://other/");
    EXPECT_STREQ(vendra.address[1](top), "http://h/button.png");
    EXPECT_STREQ(vendra.address[2](0x7777), "http://h/a.jpg");
    platform::stopServingPageDocument(otherServer);
}

// The returned pointer is 8 bytes into its block: a 1 at -8, the byte count at -4, then a whole
// BMP file.
TEST_F(VendraLibrary, PictureDataCarriesOneAndTheCountBeforeTheBytes) {
    std::uint8_t* bytes = vendra.data(top, "B.jpg");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(int32Before(bytes, -8), 1);
    std::int32_t count = int32Before(bytes, -4);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(int32Before(bytes, 2), count);  // the file's own size field
    EXPECT_EQ(common::readBmp(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(count))),
              page->elements[2]->picture);
}

// The address is a case-sensitive part of an img address; null and empty text match the first img,
// and the input button is not searched.
TEST_F(VendraLibrary, PictureDataByAddress) {
    struct Case { const char* address; int element; };  // element -1: no picture
    for (Case c : {Case{nullptr, 1}, Case{"", 1}, Case{"b.jpg", -1}, Case{"B.jpg", 2}, Case{"missing", -1},
                   Case{"button", -1}}) {
        SCOPED_TRACE(c.address ? c.address : "null");
        std::uint8_t* bytes = vendra.data(top, c.address);
        if (c.element < 0) {
            EXPECT_EQ(bytes, nullptr);
            continue;
        }
        ASSERT_NE(bytes, nullptr);
        std::span<const std::uint8_t> file(bytes, static_cast<std::size_t>(int32Before(bytes, -4)));
        EXPECT_EQ(common::readBmp(file), page->elements[static_cast<std::size_t>(c.element)]->picture);
    }
}

// A fetch that finds nothing still frees the earlier picture. The block begins 8 bytes before the
// returned pointer, hence first - 8.
TEST_F(VendraLibrary, PictureDataReplacesItsSlot) {
    std::uint8_t* first = vendra.data(top, "a.jpg");
    ASSERT_NE(first, nullptr);
    std::uint8_t* none = vendra.data(top, "missing");
    EXPECT_EQ(none, nullptr);
    EXPECT_FREED(first - 8);
}

TEST_F(VendraLibrary, PageTestByAddressText) {
    struct Case { const char* text; int expected; };
    for (Case c : {Case{nullptr, 1}, Case{"", 1}, Case{"image.so.com", 1}, Case{"Image.so.com", 0},
                   Case{"q=%E7%8B%97", 1}, Case{"elsewhere", 0}}) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(vendra.pageOpen(c.text), c.expected);
    }
    platform::stopServingPageDocument(server);
    // Empty text matches any open page, so 0 here means that no page is left.
    EXPECT_EQ(vendra.pageOpen(""), 0);
}

TEST_F(VendraLibrary, UnloadFreesEverySlot) {
    char* address = vendra.address[2](top);
    std::uint8_t* data = vendra.data(top, "");
    ASSERT_NE(address, nullptr);
    ASSERT_NE(data, nullptr);
    vendra.unload();
    EXPECT_FREED(address);
    EXPECT_FREED(data - 8);
    // and a new load starts with a reader of its own
    std::string why;
    ASSERT_TRUE(vendra.load(why)) << why;
    EXPECT_STREQ(vendra.address[3](top), "http://h/B.jpg");
}

}  // namespace
