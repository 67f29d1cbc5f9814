// What every backend's window tree does: the order of children, the texts a window carries, a
// vanished window, the search for a top-level window and the page-document request.
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/page_documents.h"
#include "platform/windows.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {
using platform::WindowHandle;

// The document case needs only an object with an identity: it goes out as a token and comes back
// compared by pointer, so the members answer with empty values.
class Document : public platform::AutomationObject {
public:
    platform::Variant get(std::string_view) override { return {}; }
    bool put(std::string_view, const platform::Variant&) override { return false; }
    platform::Variant call(std::string_view, std::span<const platform::Variant>) override { return {}; }
};

// Collects what the layer reports while it lives.
struct ReportedErrors {
    std::vector<std::string> messages;
    ReportedErrors() {
        // The sink captures this, so the object has to stay where it was made, and the destructor
        // takes the sink away before messages is gone.
        platform::setErrorSink([this](const std::string& m) { messages.push_back(m); });
    }
    ~ReportedErrors() { platform::setErrorSink({}); }
};

CONTRACT_CASE(ChildrenComeFirstToLastAndAfterMustBeAChild) {
    WindowHandle a = desktop.makeWindow(0, "A");
    WindowHandle b = desktop.makeWindow(0, "B");
    WindowHandle a1 = desktop.makeWindow(a, "A1");
    WindowHandle a2 = desktop.makeWindow(a, "A2");

    EXPECT_EQ(platform::findChildWindow(0, a), b);
    EXPECT_EQ(platform::findChildWindow(0, b), 0u);
    EXPECT_EQ(platform::findChildWindow(a, 0), a1);
    EXPECT_EQ(platform::findChildWindow(a, a1), a2);
    EXPECT_EQ(platform::findChildWindow(a, a2), 0u);
    EXPECT_EQ(platform::findChildWindow(b, 0), 0u);
    EXPECT_EQ(platform::findChildWindow(a, b), 0u) << "after must be a child of parent";
    for (WindowHandle w = platform::findChildWindow(0, 0); w; w = platform::findChildWindow(0, w))
        EXPECT_NE(w, a1) << "a child is no top-level window";
}

CONTRACT_CASE(ReadsClassTitleAndProcessAndSetsTheTitle) {
    WindowHandle w = desktop.makeWindow(0, "TForm1", "画图", 4242);
    EXPECT_TRUE(platform::isWindow(w));
    EXPECT_EQ(platform::windowClassName(w), "TForm1");
    EXPECT_EQ(platform::windowTitle(w), "画图");
    EXPECT_EQ(platform::windowProcessId(w), 4242u);
    EXPECT_TRUE(platform::setWindowTitle(w, "本次题目是：狗"));
    EXPECT_EQ(platform::windowTitle(w), "本次题目是：狗");

    WindowHandle bare = desktop.makeWindow(0);
    EXPECT_EQ(platform::windowClassName(bare), "");
    EXPECT_EQ(platform::windowTitle(bare), "");
}

CONTRACT_CASE(AVanishedWindowReadsAsNoWindowWithoutErrors) {
    ReportedErrors errors;
    WindowHandle parent = desktop.makeWindow(0, "P", "title");
    WindowHandle child = desktop.makeWindow(parent, "C");
    ASSERT_TRUE(platform::isWindow(parent));
    desktop.destroyWindow(parent);
    for (WindowHandle w : {parent, child, WindowHandle{0}, WindowHandle{0x7777}}) {
        EXPECT_FALSE(platform::isWindow(w));
        EXPECT_EQ(platform::windowClassName(w), "");
        EXPECT_EQ(platform::windowTitle(w), "");
        EXPECT_EQ(platform::windowProcessId(w), 0u);
        EXPECT_FALSE(platform::setWindowTitle(w, "x"));
        EXPECT_EQ(platform::findChildWindow(w, 0), w == 0 ? platform::findChildWindow(0, 0) : 0u);
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

CONTRACT_CASE(FindsTopLevelWindowsByClassAndTitle) {
    WindowHandle first = desktop.makeWindow(0, "TForm1", "one");
    WindowHandle second = desktop.makeWindow(0, "TForm1", "two");
    desktop.makeWindow(first, "Inner", "two");
    EXPECT_EQ(platform::findTopLevelWindow("TForm1"), first);
    EXPECT_EQ(platform::findTopLevelWindow("TForm1", "two"), second);
    EXPECT_EQ(platform::findTopLevelWindow("", "two"), second);
    EXPECT_EQ(platform::findTopLevelWindow("Inner"), 0u) << "children are not top-level";
    EXPECT_EQ(platform::findTopLevelWindow("TForm2"), 0u);
}

CONTRACT_CASE(OnlyADocumentServingWindowAnswersTheDocumentRequest) {
    WindowHandle server = desktop.makeWindow(0, "Internet Explorer_Server");
    WindowHandle silent = desktop.makeWindow(0, "Internet Explorer_Server");
    auto document = std::make_shared<Document>();
    platform::servePageDocument(server, [&] { return document; });
    std::uint32_t request = platform::registerWindowMessage("WM_HTML_GETOBJECT");

    std::uintptr_t result = 99;
    EXPECT_TRUE(platform::sendMessageTimeout(server, request, 0, 0, platform::kSendAbortIfHung, 1000, &result));
    EXPECT_EQ(platform::objectFromToken(result), document);
    EXPECT_EQ(platform::objectFromToken(result), nullptr) << "a token is used once";

    struct Asked { WindowHandle window; std::uint32_t message; };
    for (Asked c : {Asked{silent, request}, Asked{server, request + 1}, Asked{0x7777, request}, Asked{server, 0}}) {
        result = 99;
        EXPECT_FALSE(platform::sendMessageTimeout(c.window, c.message, 0, 0, platform::kSendAbortIfHung, 1000, &result));
        EXPECT_EQ(result, 0u);
    }
    platform::stopServingPageDocument(server);
    desktop.destroyWindow(server);
    EXPECT_FALSE(platform::sendMessageTimeout(server, request, 0, 0, platform::kSendAbortIfHung, 1000, &result));
}

}  // namespace

const std::vector<Case>& windowsCases() { return caseTable(); }

}  // namespace contract
