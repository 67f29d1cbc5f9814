/*
 * Checks how page addresses are resolved, classified and, for data: addresses, decoded. The
 * resolution cases are a table of base, reference and expected result, and each row runs as its
 * own parameterized test. The web and data address checks are plain tests that call their
 * functions directly. No state is shared between cases, so rows can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "page/address_resolution.h"

namespace {

using platform::page::resolveAddress;

// One resolution: the reference is read against the base, and the result must equal the expected
// text byte for byte, including letter case, escapes and the trailing slash.
struct Case {
    const char* base;
    const char* reference;
    const char* expected;  // nullptr: cannot be resolved
};

class AddressResolution : public testing::TestWithParam<Case> {};

TEST_P(AddressResolution, ResolvesAsABrowserDoes) {
    const Case& c = GetParam();
    auto resolved = resolveAddress(c.base, c.reference);
    if (!c.expected) {
        // The streamed dereference is evaluated only when the expectation fails, which is exactly
        // when resolved holds a value.
        EXPECT_FALSE(resolved.has_value()) << *resolved;
    } else {
        // Must stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(*resolved, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    References, AddressResolution,
    testing::Values(
        Case{"http://h.test/a/b/page.html", "pic.png", "http://h.test/a/b/pic.png"},
        Case{"http://h.test/a/b/page.html", "../pic.png", "http://h.test/a/pic.png"},
        Case{"http://h.test/a/b/page.html", "../../../../pic.png", "http://h.test/pic.png"},
        Case{"http://h.test/a/b/page.html", "./x/./y/../z.gif", "http://h.test/a/b/x/z.gif"},
        Case{"http://h.test/a/b/page.html", "/root.jpg", "http://h.test/root.jpg"},
        Case{"https://h.test/a/page.html", "//cdn.test/p.jpg", "https://cdn.test/p.jpg"},
        Case{"http://h.test/a/page.html", "?q=1", "http://h.test/a/page.html?q=1"},
        Case{"http://h.test/a/page.html?old#f", "#top", "http://h.test/a/page.html?old#top"},
        Case{"http://h.test/a/page.html#f", "", "http://h.test/a/page.html"},
        Case{"http://h.test/a/page.html", "  pic.png\n ", "http://h.test/a/pic.png"},
        Case{"http://h.test/a/page.html", "p\tic.png", "http://h.test/a/pic.png"},
        Case{"http://h.test/a/page.html", "a b.png", "http://h.test/a/a%20b.png"},
        Case{"http://h.test/a/page.html", "\xe5\x9b\xbe.png?q=\xe7\x8c\xab",
             "http://h.test/a/%E5%9B%BE.png?q=%E7%8C%AB"},
        Case{"http://h.test/a/page.html", "%41.png", "http://h.test/a/%41.png"},
        Case{"http://h.test/a/page.html", "\\img\\x.png", "http://h.test/img/x.png"},
        Case{"http://h.test/a/page.html", "HTTP://Other.TEST:80/P.png", "http://other.test/P.png"},
        Case{"http://h.test/a/page.html", "https://x.test:443", "https://x.test/"},
        Case{"http://h.test/a/page.html", "http://x.test:8080/p", "http://x.test:8080/p"},
        Case{"http://h.test/a/page.html", "http:pic.png", "http://h.test/a/pic.png"},
        Case{"http://h.test:81/a/page.html", "/p", "http://h.test:81/p"},
        Case{"http://h.test/a/page.html", "data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
        Case{"http://h.test/a/page.html", "JavaScript:void(0)", "javascript:void(0)"},
        Case{"http://h.test/a/page.html", "http://bad host/p", nullptr},
        Case{"http://h.test/a/page.html", "http://h.test:99999/p", nullptr},
        Case{"http://h.test/a/page.html", "http://", nullptr},
        Case{"about:blank", "pic.png", nullptr}));

// The scheme is matched without regard to case, and a relative reference or an empty string has
// none to match.
TEST(WebAddress, OnlyHttpAndHttpsAreWebAddresses) {
    EXPECT_TRUE(platform::page::isWebAddress("http://h.test/"));
    EXPECT_TRUE(platform::page::isWebAddress("HTTPS://h.test"));
    EXPECT_FALSE(platform::page::isWebAddress("ftp://h.test/"));
    EXPECT_FALSE(platform::page::isWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(platform::page::isWebAddress("pic.png"));
    EXPECT_FALSE(platform::page::isWebAddress(""));
}

// An empty optional means the address yields no bytes at all, because it is not a data: address,
// lacks the comma or has bad base64.
TEST(DataAddress, CarriesItsBytesAsABrowserReadsThem) {
    using platform::page::dataAddressBytes;
    struct Case {
        const char* address;
        std::optional<std::string> bytes;
    };
    // In "QUJDRA" the first four characters give ABC and the last two carry 12 bits, enough for D.
    // "QUJDR" leaves a single character with 6 bits, too few for a byte, so the whole address is
    // refused rather than cut to ABC.
    const Case cases[] = {
        {"data:image/png;base64,R0lGODlh", "GIF89a"},
        {"DATA:image/png;BASE64,R0lG ODlh\n", "GIF89a"},                 // spaces and line breaks ignored
        {"data:;base64,QUJDRA", "ABCD"},                                   // padding may be left out
        {"data:;base64,QUJDRA==", "ABCD"},
        {"data:image/gif; base64,QUJD", "ABC"},                            // spaces before "base64"
        {"data:text/plain;base64,QU%4A%44RA==", "ABCD"},                   // percent-decoded first
        {"data:image/svg+xml,%3Csvg%3E%20x", "<svg> x"},                   // no base64: percent-decoded
        {"data:,a%zzb", "a%zzb"},                                          // a broken escape stays as it is
        {"data:;base64,QUJD#fragment", "ABC"},
        {"data:image/png;base64", std::nullopt},                           // no comma
        {"data:;base64,QUJDR", std::nullopt},                              // one character too many
        {"data:;base64,QU*D", std::nullopt},
        {"data:;base64,Q===", std::nullopt},
        {"http://h.test/a.png", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(dataAddressBytes(c.address), c.bytes) << c.address;
    // Leading space and letter case do not matter, but "data:" must be the scheme: found later,
    // inside a path, it does not count.
    EXPECT_TRUE(platform::page::isDataAddress(" Data:,x"));
    EXPECT_FALSE(platform::page::isDataAddress("http://h.test/data:,x"));
}

}  // namespace
