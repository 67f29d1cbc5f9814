#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/clipboard.h"

namespace {

class MemoryClipboard : public ::testing::Test {
protected:
    void SetUp() override { platform::openBackend(platform::BackendKind::Memory); }
    void TearDown() override {
        platform::closeClipboard();
        platform::closeBackend();
    }
};

common::Picture twoByOne() {
    common::Picture p(2, 1);
    p.setPixel(0, 0, 0x0000FF);
    return p;
}

TEST_F(MemoryClipboard, OpensForOneWindowAtATimeAndWorksOnlyWhileOpen) {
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

TEST_F(MemoryClipboard, HoldsTextAndPictureTogetherUntilEmptied) {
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

}  // namespace
