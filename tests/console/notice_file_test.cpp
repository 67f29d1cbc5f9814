// The notice file fetched from a loopback HTTP server: what comes back for each kind of answer.
#include <gtest/gtest.h>

#include <string>

#include "console/notice/notice_file.h"
#include "tests/support/http_server.h"

namespace {

using console::notice::fetchNoticeText;
using console::notice::NoticeFetchOptions;
using testsupport::respond;

TEST(NoticeFile, EachAnswerGivesTheTextOrNothing) {
    testsupport::HttpServer server;
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    // The same bytes are served and expected: the fetch hands the text back as it came, line ends
    // included, without converting it.
    const std::string notice = "1\r\n请关闭画图工具\r\n";
    // With a cap of 16 bytes a longer body is cut and still counts as an answer: 100 letters come
    // back as 16.
    const NoticeFetchOptions small{.timeoutMilliseconds = 5000, .maxBytes = 16};

    server.add("/kzt.txt", respond(notice, "text/plain"));
    server.addRedirect("/moved/kzt.txt", "/kzt.txt");
    server.add("/long/kzt.txt", respond(std::string(100, 'a'), "text/plain"));
    // This body never ends, so the fetch has to stop reading by itself once the cap is reached.
    server.add("/endless/kzt.txt", respond("b", "text/plain").endlessBody());
    server.add("/zipped/kzt.txt", respond(notice, "text/plain").gzipped());

    struct Case {
        const char* what;
        std::string host;
        NoticeFetchOptions options;
        std::string text;
    };
    for (const Case& c : {
             // The fetch adds /kzt.txt to the host text, so host + "/zipped" asks for
             // /zipped/kzt.txt. After "/?x=1" the file name would land in the query, and such a
             // host gives no text.
             Case{"the file", host, {}, notice},
             Case{"a compressed answer", host + "/zipped", {}, notice},
             Case{"a redirect", host + "/moved", {}, notice},
             Case{"a longer file, cut at the cap", host + "/long", small, std::string(16, 'a')},
             Case{"a body without end, cut at the cap", host + "/endless", small, std::string(16, 'b')},
             Case{"a missing file", host + "/nothing", {}, ""},
             Case{"a host with a user part", "user@" + host, {}, ""},
             Case{"a host with a query", host + "/?x=1", {}, ""},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fetchNoticeText(c.host, c.options), c.text);
    }
}

// Only "1" alone on the first line asks for the end; the second line, up to its "\r\n", is the
// message, whatever follows it.
TEST(NoticeFile, TheFirstLineAsksAndTheSecondIsTheMessage) {
    struct Case {
        std::string text;
        bool endRequest;
        std::string message;
    };
    const std::string manyLines = "1\r\nbye\r\n" + [] {
        std::string lines;
        for (int i = 0; i < 100000; ++i) lines += "\r\n";
        return lines;
    }();
    for (const Case& c : {
             Case{"1", true, ""},
             Case{"1\r\n", true, ""},
             Case{"1\r\nbye", true, "bye"},
             Case{"1\r\nbye\r\nmore\r\n", true, "bye"},
             Case{"1\r\nbye\nstill the line\r\n", true, "bye\nstill the line"},
             Case{manyLines, true, "bye"},
             Case{"1\n\r\nbye", false, "bye"},
             Case{" 1\r\nbye", false, "bye"},
             Case{"0\r\nbye", false, "bye"},
             Case{"", false, ""},
             Case{"\r\n1", false, "1"},
         }) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const console::notice::Notice notice = console::notice::readNotice(c.text);
        EXPECT_EQ(notice.endRequest, c.endRequest);
        EXPECT_EQ(notice.message, c.message);
    }
}

}  // namespace
