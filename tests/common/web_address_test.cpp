// The addresses both programs make from a host setting: a host as the player may write it gives
// the same address in either program, the word is one query value whatever it holds, and a
// setting that is more than a host gives none.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/text936.h"
#include "common/web_address.h"

namespace {

// The path and query that both tests expect after the site, the word's encoding following q= at
// the very end. The first test keeps the host plain and varies the word; the second keeps the word
// plain and varies the host, asking both address makers about the same setting. Whole addresses
// are compared, so a parameter that is renamed, added or moved fails here too.
const std::string kQuery = "/i?ie=utf-8&src=hao_360so&q=";

TEST(HostSettingAddresses, TheSearchWordIsOneQueryValueWhateverItHolds) {
    struct Case {
        const char* what;
        std::string wordUtf8, encoded;
    };
    // The escapes stand for UTF-8 bytes, in upper-case hex. The CJK word is six bytes in code page
    // 936 but three characters of three bytes each in UTF-8, hence nine escapes. A blank must be
    // %20 and not a plus, and a plus of the word's own becomes %2B, so the two cannot be confused.
    const Case cases[] = {
        {"a hash would end the query", "C#", "C%23"},
        {"an ampersand would add a parameter", "R&B", "R%26B"},
        {"blanks and a plus", "hip hop+1", "hip%20hop%2B1"},
        {"slash, question mark, percent and quotes", "a/b?c%d\"e'f", "a%2Fb%3Fc%25d%22e%27f"},
        {"a CJK word read from code page 936", common::cp936ToUtf8("\xC3\xA8\xCD\xB7\xD3\xA5"), "%E7%8C%AB%E5%A4%B4%E9%B9%B0"},
        {"a line break from a window title", "a\r\nb", "a%0D%0Ab"},
        {"unreserved characters pass", "A-z.0_9~", "A-z.0_9~"},
        {"an empty word", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty word is no refusal: the address is still made and ends in q=.
        EXPECT_EQ(common::searchAddress("pics.example", c.wordUtf8), "http://pics.example" + kQuery + c.encoded);
    }
}

TEST(HostSettingAddresses, AHostSettingIsTakenAsTheHostItNamesOrRefused) {
    struct Case {
        std::string host;
        std::optional<std::string> site;  // what both addresses start with; nothing: refused
        bool searchOnly;                  // a folder: the search takes it, the game page does not
    };
    const Case cases[] = {
        {"pics.example", "http://pics.example", false},
        {"127.0.0.1:8080", "http://127.0.0.1:8080", false},
        {"[::1]:8080", "http://[::1]:8080", false},
        {"[::1]", "http://[::1]", false},
        {"http://pics.example", "http://pics.example", false},
        {"https://pics.example:8443", "https://pics.example:8443", false},
        {"HTTPS://Pics.Example", "HTTPS://Pics.Example", false},
        {"https://pics.example/", "https://pics.example", false},
        {"pics.example/", "http://pics.example", false},
        {"pics.example/search", "http://pics.example/search", true},
        {"http://127.0.0.1:1/a/b_c~d", "http://127.0.0.1:1/a/b_c~d", true},
        {"", std::nullopt, false},
        {"http://", std::nullopt, false},
        {"http://https://pics.example", std::nullopt, false},
        {"ftp://pics.example", std::nullopt, false},
        {"file:///etc/passwd", std::nullopt, false},
        {"javascript:alert(1)", std::nullopt, false},
        {"pics example", std::nullopt, false},
        {" pics.example", std::nullopt, false},
        {"\"pics.example\"", std::nullopt, false},
        {"'pics.example'", std::nullopt, false},
        {"pics.example\"", std::nullopt, false},
        {"user@pics.example", std::nullopt, false},
        {"pics.example?q=1", std::nullopt, false},
        {"pics.example/#top", std::nullopt, false},
        {"pics.example/a b", std::nullopt, false},
        {"pics.example/a\"b", std::nullopt, false},
        {"pics.example:", std::nullopt, false},
        {"pics.example:0", std::nullopt, false},
        {"pics.example:65536", std::nullopt, false},
        {"pics.example:80x", std::nullopt, false},
        {"pics.example:8080:1", std::nullopt, false},
        {"[::1]x", std::nullopt, false},
        {"//pics.example", std::nullopt, false},
        {"pics.example%2f", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const std::optional<std::string> search = c.site ? std::optional(*c.site + kQuery + "dog") : std::nullopt;
        EXPECT_EQ(common::searchAddress(c.host, "dog"), search);
        const std::optional<std::string> game =
            c.site && !c.searchOnly ? std::optional(*c.site + "/app/100619194.html") : std::nullopt;
        EXPECT_EQ(common::gamePageAddress(c.host), game);
    }
}

}  // namespace
