// The clipboard on the memory desktop: the shared table of cases, and the calls made from the
// events that a waiting read lets run.
#include "tests/platform/contract/memory_test_desktop.h"

#include <optional>
#include <string>

#include "memory/memory_clipboard.h"
#include "memory/memory_desktop.h"
#include "platform/backend.h"
#include "platform/clipboard.h"

CONTRACT_ON(Memory, Clipboard, contract::MemoryTestDesktop, contract::clipboardCases());

namespace {

// A read waits for the owner with the program's events running (a second number-button click of
// the console, say): what those events ask of the clipboard fails, and the read under way and
// its open session stay as they were.
TEST(MemoryClipboardWait, CallsFromTheEventsOfAWaitingReadGetNothing) {
    platform::memory::openDesktop();
    common::Picture picture(3, 2);
    picture.setPixel(1, 1, 0x00FF00);
    ASSERT_TRUE(platform::openClipboard(1));
    ASSERT_TRUE(platform::emptyClipboard());
    ASSERT_TRUE(platform::setClipboardText("猫"));
    ASSERT_TRUE(platform::setClipboardPicture(picture));
    platform::closeClipboard();

    struct Nested {
        bool ran = false, opened = true, emptied = true, set = true;
        std::optional<std::string> text;
    } nested;
    platform::memory::whileClipboardReadWaits([&] {
        if (nested.ran) return;
        nested.ran = true;
        nested.opened = platform::openClipboard(2);
        nested.text = platform::clipboardText();
        nested.emptied = platform::emptyClipboard();
        nested.set = platform::setClipboardText("狗");
        platform::closeClipboard();
    });
    ASSERT_TRUE(platform::openClipboard(1));
    EXPECT_EQ(platform::clipboardPicture(), picture);
    platform::memory::whileClipboardReadWaits({});
    ASSERT_TRUE(nested.ran);
    EXPECT_FALSE(nested.opened);
    EXPECT_EQ(nested.text, std::nullopt);
    EXPECT_FALSE(nested.emptied);
    EXPECT_FALSE(nested.set);
    EXPECT_EQ(platform::clipboardText(), "猫") << "the session was closed or its content changed from inside the read";
    platform::closeClipboard();
    platform::closeBackend();
}

}  // namespace
