// What a window's property holds, decoded from its bytes as Xlib hands them, without a server:
// the 32-bit items and the process id among them, titles as valid UTF-8, and the class hint.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "x11/x11_property_values.h"

namespace platform::x11 {
namespace {

// Copies the items' memory as it stands. Xlib hands format 32 items over as C longs, so each takes
// sizeof(long) bytes, not four: {7, -1} makes 16 bytes where long has 8.
std::string bytesOf(const std::vector<long>& items) {
    return std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(long));
}

TEST(X11PropertyValues, LongItemsAreWholeItemsOfFormat32Only) {
    const std::string two = bytesOf({7, -1});
    EXPECT_EQ(longItemsOf(32, two), (std::vector<long>{7, -1}));
    EXPECT_EQ(longItemsOf(32, ""), std::vector<long>{});
    EXPECT_EQ(longItemsOf(8, two), std::vector<long>{}) << "bytes, not items";
    EXPECT_EQ(longItemsOf(16, two), std::vector<long>{});
    // One byte short, the buffer still holds the whole item 7, yet the result must be empty: a
    // length that is no multiple of sizeof(long) voids all items, not just the last.
    EXPECT_EQ(longItemsOf(32, two.substr(0, two.size() - 1)), std::vector<long>{}) << "a cut-off item";
    EXPECT_EQ(longItemsOf(0, two), std::vector<long>{});
}

TEST(X11PropertyValues, AProcessIdIsTheFirstItemWhenItCanBeOne) {
    struct Case {
        std::vector<long> items;
        std::uint32_t pid;
    };
    // Accepted ids run from 1 to INT_MAX, and everything else gives 0. The cast before the + 1
    // makes the sum a long, as adding to INT_MAX itself would overflow int.
    const Case cases[] = {
        {{}, 0u},
        {{4242, 7}, 4242u},
        {{1}, 1u},
        {{INT_MAX}, static_cast<std::uint32_t>(INT_MAX)},
        {{0}, 0u},
        {{-1}, 0u},  // every process, as a signal's target
        {{static_cast<long>(INT_MAX) + 1}, 0u},
        {{0xFFFFFFFFL}, 0u},
        {{LONG_MIN}, 0u},
    };
    // front() on an empty vector is undefined, so the failure message prints 0 for the row without
    // items.
    for (const Case& c : cases) EXPECT_EQ(processIdOf(c.items), c.pid) << (c.items.empty() ? 0 : c.items.front());
}

TEST(X11PropertyValues, TextsComeOutAsValidUtf8WithoutTheListsNuls) {
    struct Case {
        const char* name;
        TextEncoding encoding;
        int format;
        std::string bytes;
        // nullopt means the format is not 8; an empty property of format 8 is a present, empty
        // text.
        std::optional<std::string> text;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // Each rejected byte gives its own U+FFFD, so the cut-off E9 A2 becomes two, not one. Rows
    // with NULs pass a length, since a bare literal would end at the first NUL.
    const Case cases[] = {
        {"utf8", TextEncoding::Utf8, 8, "本次题目是：狗", "本次题目是：狗"},
        {"utf8 4-byte", TextEncoding::Utf8, 8, "\xF0\x9F\x90\xB6", "\xF0\x9F\x90\xB6"},
        {"stray byte", TextEncoding::Utf8, 8, "ab\xFF" "c", "ab" + replacement + "c"},
        {"cut-off character", TextEncoding::Utf8, 8, "\xE9\xA2", replacement + replacement},
        {"overlong slash", TextEncoding::Utf8, 8, "\xC0\xAF", replacement + replacement},
        {"surrogate", TextEncoding::Utf8, 8, "\xED\xA0\x80", replacement + replacement + replacement},
        {"beyond U+10FFFF", TextEncoding::Utf8, 8, "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
        {"list", TextEncoding::Utf8, 8, std::string("ab\0cd\0", 6), "abcd"},
        {"latin1", TextEncoding::Latin1, 8, "caf\xE9", "café"},
        {"latin1 list", TextEncoding::Latin1, 8, std::string("a\0\xFF", 3), "a\xC3\xBF"},
        {"empty", TextEncoding::Utf8, 8, "", ""},
        {"format 16", TextEncoding::Utf8, 16, "abcd", std::nullopt},
        {"format 32", TextEncoding::Latin1, 32, bytesOf({65, 66}), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(c.encoding, c.format, c.bytes), c.text) << c.name;
}

TEST(X11PropertyValues, AClassHintIsTheInstanceThenTheClass) {
    struct Case {
        std::string bytes;
        std::string instance, className;
    };
    // Bytes split at NULs: "a\0b\0c\0" gives "a" and "b", and the third part is dropped. A missing
    // part is left empty.
    const Case cases[] = {
        {std::string("chromium\0Chromium\0", 18), "chromium", "Chromium"},
        {std::string("zorvex\0TForm1", 13), "zorvex", "TForm1"},  // no NUL at the end
        {"only", "only", ""},
        {std::string("\0Cls\0", 5), "", "Cls"},
        {std::string("a\0b\0c\0", 6), "a", "b"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<ClassHint> hint = classHintOf(8, c.bytes);
        // Must be an ASSERT, because the next lines dereference hint.
        ASSERT_TRUE(hint) << c.instance;
        EXPECT_EQ(hint->instance, c.instance);
        EXPECT_EQ(hint->className, c.className);
    }
    // A wrong format gives no hint at all, whereas empty bytes of format 8 give a hint with two
    // empty names.
    EXPECT_FALSE(classHintOf(32, bytesOf({1})));
}

}  // namespace
}  // namespace platform::x11
