// What we own on the clipboard when the desktop closes goes to the desktop's clipboard manager
// (a stand-in of our own on Xvfb), so that another program still reads it after we are gone:
// text and pictures, small ones and those that go piecewise, whether the manager asks for each
// target alone or for all at once. Nothing is handed over that another program owns, and a
// manager that never answers does not keep the close from ending.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "common/bmp.h"
#include "platform/backend.h"
#include "platform/clipboard.h"
#include "tests/support/clipboard_manager.h"
#include "tests/support/selection_peer.h"
#include "tests/support/test_pictures.h"
#include "tests/support/xvfb_display.h"

namespace testsupport {
void PrintTo(ManagerFetch fetch, std::ostream* out) {
    *out << (fetch == ManagerFetch::OneByOne ? "each target alone" : fetch == ManagerFetch::AllAtOnce ? "all at once" : "never answers");
}
}  // namespace testsupport

namespace {

using platform::BackendKind;
using testsupport::ClipboardManagerStandIn;
using testsupport::ManagerFetch;

using testpictures::gradient;

class ClipboardHandOver : public ::testing::TestWithParam<ManagerFetch> {
protected:
    static void SetUpTestSuite() { display = new testsupport::XvfbDisplay(320, 240); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override { platform::openBackend(BackendKind::X11); }
    void TearDown() override {
        while (platform::activeBackend() != BackendKind::Closed) platform::closeBackend();
    }

    static void putText(const std::string& text) {
        ASSERT_TRUE(platform::openClipboard(1));
        ASSERT_TRUE(platform::emptyClipboard());
        ASSERT_TRUE(platform::setClipboardText(text));
        platform::closeClipboard();
    }
    static void putPicture(const common::Picture& picture) {
        ASSERT_TRUE(platform::openClipboard(1));
        ASSERT_TRUE(platform::emptyClipboard());
        ASSERT_TRUE(platform::setClipboardPicture(picture));
        platform::closeClipboard();
    }

    static inline testsupport::XvfbDisplay* display = nullptr;
};

TEST_P(ClipboardHandOver, OurTextOutlivesTheClose) {
    ClipboardManagerStandIn manager(GetParam());
    putText("本次题目是：猫 café");
    platform::closeBackend();
    ASSERT_EQ(platform::activeBackend(), BackendKind::Closed);
    EXPECT_EQ(manager.saveRequests(), 1);
    testsupport::SelectionPeer other;
    EXPECT_EQ(other.read("UTF8_STRING"), "本次题目是：猫 café");
}

TEST_P(ClipboardHandOver, OurPictureOutlivesTheCloseSmallOrPiecewise) {
    struct Case {
        const char* name;
        int width, height;
    };
    // 700 x 500 is over 1 MB as a bitmap: served piecewise.
    for (const Case& c : {Case{"small", 9, 5}, Case{"piecewise", 700, 500}}) {
        SCOPED_TRACE(c.name);
        if (platform::activeBackend() == BackendKind::Closed) platform::openBackend(BackendKind::X11);
        ClipboardManagerStandIn manager(GetParam());
        const common::Picture picture = gradient(c.width, c.height);
        putPicture(picture);
        platform::closeBackend();
        testsupport::SelectionPeer other;
        const std::optional<std::string> bytes = other.read("image/bmp");
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(common::readBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())),
                  picture);
    }
}

INSTANTIATE_TEST_SUITE_P(, ClipboardHandOver, ::testing::Values(ManagerFetch::OneByOne, ManagerFetch::AllAtOnce),
                         [](const ::testing::TestParamInfo<ManagerFetch>& info) {
                             return info.param == ManagerFetch::OneByOne ? std::string("EachTargetAlone")
                                                                         : std::string("AllTargetsAtOnce");
                         });

using ClipboardHandOverEdges = ClipboardHandOver;

TEST_F(ClipboardHandOverEdges, WhatAnotherProgramOwnsIsNotOursToHandOver) {
    testsupport::SelectionPeer other;
    ClipboardManagerStandIn manager;
    putText("ours, then taken");
    other.own({{"UTF8_STRING", "the other program's"}});
    platform::closeBackend();
    EXPECT_EQ(manager.saveRequests(), 0);
    EXPECT_EQ(other.read("UTF8_STRING"), "the other program's");
}

TEST_F(ClipboardHandOverEdges, AManagerThatNeverAnswersDoesNotHoldTheClose) {
    ClipboardManagerStandIn manager(ManagerFetch::NeverAnswers);
    putText("本次题目是：狗");
    platform::closeBackend();
    EXPECT_EQ(platform::activeBackend(), BackendKind::Closed);
    EXPECT_EQ(manager.saveRequests(), 1);
}

}  // namespace
