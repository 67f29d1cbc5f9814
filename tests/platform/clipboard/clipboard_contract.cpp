// What every backend's clipboard does for its own program: one opener at a time, calls that
// work only while it is open, text and picture held together until emptied.
#include <vector>

#include "platform/clipboard.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {

// Leaves the clipboard closed whatever a case did.
struct ClosedAfter {
    // Runs also when a failed ASSERT leaves the case early, so the next case does not find the
    // clipboard still held.
    ~ClosedAfter() { platform::closeClipboard(); }
};

// Only the left pixel is set, and to pure red (0x00BBGGRR), so that swapped pixels or swapped
// colour bytes would make the comparison fail.
common::Picture twoByOne() {
    common::Picture p(2, 1);
    p.setPixel(0, 0, 0x0000FF);
    return p;
}

CONTRACT_CASE(OpensForOneWindowAtATimeAndWorksOnlyWhileOpen) {
    ClosedAfter closed;
    EXPECT_FALSE(platform::setClipboardText("closed"));
    EXPECT_FALSE(platform::emptyClipboard());
    ASSERT_TRUE(platform::openClipboard(7));
    EXPECT_FALSE(platform::openClipboard(8));
    EXPECT_TRUE(platform::emptyClipboard());
    EXPECT_TRUE(platform::setClipboardText("open"));
    platform::closeClipboard();
    EXPECT_FALSE(platform::clipboardText().has_value());
    EXPECT_FALSE(platform::clipboardHasText());
    ASSERT_TRUE(platform::openClipboard(8));
    EXPECT_EQ(platform::clipboardText(), "open");
}

CONTRACT_CASE(HoldsTextAndPictureTogetherUntilEmptied) {
    ClosedAfter closed;
    ASSERT_TRUE(platform::openClipboard(1));
    platform::emptyClipboard();
    EXPECT_FALSE(platform::clipboardHasText());
    EXPECT_FALSE(platform::clipboardHasPicture());
    EXPECT_TRUE(platform::setClipboardText("本次题目是：狗"));
    EXPECT_TRUE(platform::setClipboardPicture(twoByOne()));
    EXPECT_FALSE(platform::setClipboardPicture(common::Picture()));
    EXPECT_EQ(platform::clipboardText(), "本次题目是：狗");
    EXPECT_EQ(platform::clipboardPicture(), twoByOne());
    platform::emptyClipboard();
    EXPECT_FALSE(platform::clipboardText().has_value());
    EXPECT_FALSE(platform::clipboardPicture().has_value());
}

CONTRACT_CASE(OurOwnContentIsReadBackInALaterOpening) {
    ClosedAfter closed;
    ASSERT_TRUE(platform::openClipboard(1));
    ASSERT_TRUE(platform::emptyClipboard());
    ASSERT_TRUE(platform::setClipboardText("own copy"));
    platform::closeClipboard();
    ASSERT_TRUE(platform::openClipboard(1));
    EXPECT_TRUE(platform::clipboardHasText());
    EXPECT_FALSE(platform::clipboardHasPicture());
    EXPECT_EQ(platform::clipboardText(), "own copy");
}

}  // namespace

const std::vector<Case>& clipboardCases() { return caseTable(); }

}  // namespace contract
