#include <gtest/gtest.h>

#include "memory/memory_desktop.h"
#include "platform/backend.h"
#include "platform/page_documents.h"
#include "platform/windows.h"

namespace {
using platform::WindowHandle;

class Document : public platform::AutomationObject {
public:
    platform::Variant get(std::string_view) override { return {}; }
    bool put(std::string_view, const platform::Variant&) override { return false; }
    platform::Variant call(std::string_view, std::span<const platform::Variant>) override { return {}; }
};

class MemoryWindows : public ::testing::Test {
protected:
    void SetUp() override {
        platform::openBackend(platform::BackendKind::Memory);
        platform::memory::desktop().reset();
    }
    void TearDown() override { platform::closeBackend(); }
    platform::memory::MemoryDesktop& desk = platform::memory::openDesktop();
};

TEST_F(MemoryWindows, ChildrenAndTopLevelWindowsComeInCreationOrder) {
    WindowHandle a = desk.createWindow(0, "A");
    WindowHandle b = desk.createWindow(0, "B");
    WindowHandle a1 = desk.createWindow(a, "A1");
    WindowHandle a2 = desk.createWindow(a, "A2");

    EXPECT_EQ(platform::findChildWindow(0, 0), a);
    EXPECT_EQ(platform::findChildWindow(0, a), b);
    EXPECT_EQ(platform::findChildWindow(0, b), 0u);
    EXPECT_EQ(platform::findChildWindow(a, 0), a1);
    EXPECT_EQ(platform::findChildWindow(a, a1), a2);
    EXPECT_EQ(platform::findChildWindow(a, a2), 0u);
    EXPECT_EQ(platform::findChildWindow(b, 0), 0u);
    // after must be a child of parent
    EXPECT_EQ(platform::findChildWindow(a, b), 0u);
}

TEST_F(MemoryWindows, ReadsClassTitleAndProcessAndSetsTheTitle) {
    WindowHandle w = desk.createWindow(0, "TForm1", "画图", 4242);
    EXPECT_TRUE(platform::isWindow(w));
    EXPECT_EQ(platform::windowClassName(w), "TForm1");
    EXPECT_EQ(platform::windowTitle(w), "画图");
    EXPECT_EQ(platform::windowProcessId(w), 4242u);
    EXPECT_TRUE(platform::setWindowTitle(w, "本次题目是：狗"));
    EXPECT_EQ(platform::windowTitle(w), "本次题目是：狗");
}

TEST_F(MemoryWindows, AVanishedWindowReadsAsNoWindow) {
    WindowHandle parent = desk.createWindow(0, "P", "title");
    WindowHandle child = desk.createWindow(parent, "C");
    desk.destroyWindow(parent);
    for (WindowHandle w : {parent, child, WindowHandle{0}, WindowHandle{0x7777}}) {
        EXPECT_FALSE(platform::isWindow(w));
        EXPECT_EQ(platform::windowClassName(w), "");
        EXPECT_EQ(platform::windowTitle(w), "");
        EXPECT_EQ(platform::windowProcessId(w), 0u);
        EXPECT_FALSE(platform::setWindowTitle(w, "x"));
        EXPECT_EQ(platform::findChildWindow(w, 0), w == 0 ? platform::findChildWindow(0, 0) : 0u);
    }
}

TEST_F(MemoryWindows, FindsTopLevelWindowsByClassAndTitle) {
    WindowHandle first = desk.createWindow(0, "TForm1", "one");
    WindowHandle second = desk.createWindow(0, "TForm1", "two");
    desk.createWindow(first, "Inner", "two");
    EXPECT_EQ(platform::findTopLevelWindow("TForm1"), first);
    EXPECT_EQ(platform::findTopLevelWindow("TForm1", "two"), second);
    EXPECT_EQ(platform::findTopLevelWindow("", "two"), second);
    EXPECT_EQ(platform::findTopLevelWindow("Inner"), 0u);  // children are not top-level
    EXPECT_EQ(platform::findTopLevelWindow("TForm2"), 0u);
}

TEST(RegisteredMessages, SameNameSameNumberInTheRegisteredRange) {
    std::uint32_t a = platform::registerWindowMessage("WM_HTML_GETOBJECT");
    std::uint32_t b = platform::registerWindowMessage("zorvex other message");
    EXPECT_GE(a, 0xC000u);
    EXPECT_GE(b, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(platform::registerWindowMessage("WM_HTML_GETOBJECT"), a);
    EXPECT_EQ(platform::registerWindowMessage(""), 0u);
}

TEST_F(MemoryWindows, OnlyADocumentServingWindowAnswersTheDocumentRequest) {
    WindowHandle server = desk.createWindow(0, "Internet Explorer_Server");
    WindowHandle silent = desk.createWindow(0, "Internet Explorer_Server");
    auto document = std::make_shared<Document>();
    platform::servePageDocument(server, [&] { return document; });
    std::uint32_t request = platform::registerWindowMessage("WM_HTML_GETOBJECT");

    std::uintptr_t result = 99;
    EXPECT_TRUE(platform::sendMessageTimeout(server, request, 0, 0, platform::kSendAbortIfHung, 1000, &result));
    EXPECT_EQ(platform::objectFromToken(result), document);

    struct Case { WindowHandle window; std::uint32_t message; };
    for (Case c : {Case{silent, request}, Case{server, request + 1}, Case{0x7777, request}, Case{server, 0}}) {
        result = 99;
        EXPECT_FALSE(platform::sendMessageTimeout(c.window, c.message, 0, 0, platform::kSendAbortIfHung, 1000, &result));
        EXPECT_EQ(result, 0u);
    }
    platform::stopServingPageDocument(server);
}

}  // namespace
