/*
 * Checks that a page document is offered only for a window id being served: a request yields a
 * nonzero token, the token gives back the provider's document once, and zero stands for no
 * document.
 */
#include <gtest/gtest.h>

#include "platform/page_documents.h"

namespace {

class Document : public platform::AutomationObject {
public:
    platform::Variant get(std::string_view name) override {
        return name == "location" ? platform::Variant("http://127.0.0.1/") : platform::Variant();
    }
    bool put(std::string_view, const platform::Variant&) override { return false; }
    platform::Variant call(std::string_view, std::span<const platform::Variant>) override { return {}; }
};

TEST(PageDocumentRequest, OnlyServingWindowsAnswerAndATokenServesOnce) {
    auto document = std::make_shared<Document>();
    // The lambda holds the local by reference, so serving has to stop before this test returns.
    platform::servePageDocument(0x1234, [&] { return document; });

    EXPECT_EQ(platform::answerPageDocumentRequest(0x9999), 0u);
    std::uintptr_t token = platform::answerPageDocumentRequest(0x1234);
    ASSERT_NE(token, 0u);
    EXPECT_EQ(platform::objectFromToken(token), document);
    // The lookup above used the token up, so the same value now finds nothing.
    EXPECT_EQ(platform::objectFromToken(token), nullptr);
    EXPECT_EQ(platform::objectFromToken(0), nullptr);

    platform::stopServingPageDocument(0x1234);
    EXPECT_EQ(platform::answerPageDocumentRequest(0x1234), 0u);
}

TEST(PageDocumentRequest, AProviderWithoutDocumentAnswersZero) {
    platform::servePageDocument(0x2222, [] { return platform::ObjectRef(); });
    EXPECT_EQ(platform::answerPageDocumentRequest(0x2222), 0u);
    platform::stopServingPageDocument(0x2222);
}

}  // namespace
