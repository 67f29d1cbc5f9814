// What the web engine reads from the page and hands on, without Chromium: the walk's answer kept
// to as many elements as a parsed page, and the page's cookies as lines that libcurl sends as
// they were set.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkCookie>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "page/nesting_cap.h"
#include "page/page_fetch.h"
#include "page/web/cookie_lines.h"
#include "page/web/live_document.h"
#include "tests/support/http_server.h"

namespace {

using platform::page::cookieLine;

QNetworkCookie cookie(const char* name, const char* value, const char* domain = "", const char* path = "") {
    QNetworkCookie c(name, value);
    c.setDomain(QString::fromUtf8(domain));
    c.setPath(QString::fromUtf8(path));
    return c;
}

TEST(CookieLines, EachCookieIsOneLineOfSevenFieldsOrNone) {
    QNetworkCookie secure = cookie("id", "a1", ".site.test", "/dir");
    secure.setSecure(true);
    secure.setExpirationDate(QDateTime::fromSecsSinceEpoch(2000000000));
    struct Case { const char* what; QNetworkCookie cookie; std::optional<std::string> line; };
    const Case cases[] = {
        {"a session cookie of the page's host", cookie("session", "42"), "page.test\tFALSE\t/\tFALSE\t0\tsession\t42"},
        {"for a domain and its subdomains", secure, ".site.test\tTRUE\t/dir\tTRUE\t2000000000\tid\ta1"},
        {"an empty value", cookie("flag", "", "page.test"), "page.test\tFALSE\t/\tFALSE\t0\tflag\t"},
        {"a tab in the value", cookie("a", "x\tTRUE\t/\tFALSE\t0\tinjected\tyes"), std::nullopt},
        {"a line break in the value", cookie("a", "x\nother.test\tFALSE\t/\tFALSE\t0\tb\tc"), std::nullopt},
        {"a control byte in the name", cookie("a\x01", "x"), std::nullopt},
        {"a tab in the path", cookie("a", "x", "page.test", "/\tp"), std::nullopt},
        {"a domain libcurl reads as a comment", cookie("a", "x", "#HttpOnly_page.test"), std::nullopt},
        {"no name", cookie("", "x"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(cookieLine(c.cookie, QStringLiteral("page.test")), c.line) << c.what;
}

// The lines as the picture fetch sends them: a cookie that would have split into others is left
// out, and the rest go as they were set.
TEST(CookieLines, ThePictureFetchSendsTheCookiesAsTheyWereSet) {
    testsupport::HttpServer server;
    server.add("/picture.png", testsupport::respond("png", "image/png"));
    std::vector<std::string> lines;
    for (const QNetworkCookie& c : {cookie("session", "42"), cookie("a", "x\tTRUE\t/\tFALSE\t0\tinjected\tyes"),
                                    cookie("b", "y\n127.0.0.1\tFALSE\t/\tFALSE\t0\tsmuggled\tyes")})
        if (auto line = cookieLine(c, QStringLiteral("127.0.0.1"))) lines.push_back(*line);
    platform::page::FetchShare share;
    share.addCookies(lines);
    platform::page::FetchLimits limits;
    limits.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    limits.sizeCap = 1 << 20;
    const auto results = platform::page::fetchAll(share, {server.url("/picture.png")}, limits, 1);
    ASSERT_TRUE(results.at(0).received) << results.at(0).error;
    EXPECT_EQ(server.lastRequestHeader("/picture.png", "Cookie"), "session=42");
}

// A walk's answer with more elements than a parsed page keeps: the first ones, in document order.
TEST(LiveDocument, TheAnswerKeepsAsManyElementsAsAParsedPage) {
    using platform::page::kMaxElements;
    QJsonArray nodes;
    nodes.append(QJsonArray{-1, 1, "html", 1, QJsonArray{}, ""});
    nodes.append(QJsonArray{0, 1, "body", 1, QJsonArray{}, ""});
    nodes.append(QJsonArray{1, 1, "img", 1, QJsonArray{"src", "first.png"}, "http://page.test/first.png"});
    for (std::size_t n = 3; n < kMaxElements + 10; ++n) nodes.append(QJsonArray{1, 1, "i", 1, QJsonArray{}, ""});
    nodes.append(QJsonArray{1, 3, "text after the cut"});
    nodes.append(QJsonArray{1, 1, "img", 1, QJsonArray{"src", "last.png"}, "http://page.test/last.png"});
    const QJsonObject answer{{"location", "http://page.test/"}, {"cut", false}, {"nodes", nodes}};
    const auto model = platform::page::liveDocumentModel(
        QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)), "http://page.test/");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->elements.size(), kMaxElements);
    EXPECT_EQ(model->nodes.size(), kMaxElements);
    EXPECT_EQ(model->pictureAddresses, std::vector<std::string>{"http://page.test/first.png"});
}

}  // namespace
