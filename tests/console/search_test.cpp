// The results page's address and the run-time binding of the picture-search library.
#include <gtest/gtest.h>

#include "console/search/picture_search_library.h"
#include "console/search/search_address.h"
#include "tests/console/fake_vendra.h"

namespace {

const std::string kCat = "\xC3\xA8";  // 猫 in code page 936

// The word goes in as code page 936 bytes and comes out as percent-encoded UTF-8: the two bytes C3
// A8 of kCat become the three of %E7%8C%AB.
TEST(SearchAddress, TheWordIsSentAsABrowserSendsATypedAddress) {
    struct Case {
        const char* what;
        std::string host, word;
        // True appends 简笔画 to the word, the %E7%AE%80%E7%AC%94%E7%94%BB at the end of the first
        // case.
        bool simple;
        std::string expected;
    };
    const Case cases[] = {
        {"猫 with the suffix", "http://127.0.0.1:8080", kCat, true,
         "http://127.0.0.1:8080/i?ie=utf-8&src=hao_360so&q=%E7%8C%AB%E7%AE%80%E7%AC%94%E7%94%BB"},
        {"without the suffix", "http://h", kCat, false, "http://h/i?ie=utf-8&src=hao_360so&q=%E7%8C%AB"},
        {"a host without a scheme is http", "image.example", "dog", false,
         "http://image.example/i?ie=utf-8&src=hao_360so&q=dog"},
        {"https stays, a trailing slash goes", "https://h/", "dog", false, "https://h/i?ie=utf-8&src=hao_360so&q=dog"},
        {"a word cannot add parameters or end the query", "http://h", "a b&c=d#e/f?g%", false,
         "http://h/i?ie=utf-8&src=hao_360so&q=a%20b%26c%3Dd%23e%2Ff%3Fg%25"},
        {"unreserved characters pass", "http://h", "A-z.0_9~", false, "http://h/i?ie=utf-8&src=hao_360so&q=A-z.0_9~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(console::searchAddress(c.host, c.word, c.simple), c.expected);
    }
}

TEST(PictureSearchLibrary, BindsTheNineExportsByTheirCodePage936Names) {
    consoletest::FakeVendra fake;
    ASSERT_TRUE(fake.handle) << dlerror();
    // Picture 1 gets an address too, so the empty answer for it further down can't come from an
    // unset entry.
    for (int n = 1; n <= 10; ++n) fake.set(n, ("http://h/" + std::to_string(n) + ".png").c_str());
    fake.set(7, nullptr);
    console::PictureSearchLibrary library(consoletest::fakeLibraryPath());
    ASSERT_TRUE(library.load());
    EXPECT_EQ(library.missingText(), "");
    EXPECT_EQ(library.pictureAddress(2, 0x1234), "http://h/2.png");
    // The window number given to pictureAddress must reach the export unchanged; the fake keeps
    // the last one it received.
    EXPECT_EQ(fake.lastWindow(), 0x1234u);
    EXPECT_EQ(library.pictureAddress(10, 1), "http://h/10.png");
    EXPECT_EQ(library.pictureAddress(7, 1), "") << "a null result reads as empty";
    // Counted before the request for picture 1: an unchanged count shows that the empty answer
    // came without calling into the library.
    const int calls = fake.calls();
    EXPECT_EQ(library.pictureAddress(1, 1), "") << "the first picture is never asked for";
    EXPECT_EQ(fake.calls(), calls);
    // The literal is split before the 2 because a hex escape takes in every hex digit that
    // follows, so \xB72 would be read as one escape.
    EXPECT_EQ(console::PictureSearchLibrary::exportName(2), "\xC8\xA1\xCD\xBC\xC6\xAC\xB5\xD8\xD6\xB7" "2");
}

TEST(PictureSearchLibrary, MissingPiecesAreNamedAndReadAsEmpty) {
    {
        // This library lacks one export, so load() fails, yet asking for picture 5 must still give
        // an empty string.
        console::PictureSearchLibrary library(consoletest::fakeLibraryPath(true));
        EXPECT_FALSE(library.load());
        EXPECT_EQ(library.missingText(), "错误：fake_vendra_partial.so缺少取图片地址5！~");
        EXPECT_EQ(library.pictureAddress(5, 1), "");
    }
    console::PictureSearchLibrary missing("/nonexistent/Vendra.so");
    EXPECT_FALSE(missing.load());
    EXPECT_FALSE(missing.load()) << "looked for again, still missing";
    // The message carries the file name alone, without the folder it was looked for in.
    EXPECT_EQ(missing.missingText(), "错误：找不到图片搜索库Vendra.so！~");
    EXPECT_EQ(missing.pictureAddress(2, 1), "");
}

}  // namespace
