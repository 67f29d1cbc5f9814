// The mailbox questions against dovecot's POP3 server on 127.0.0.1: the first mail whose subject
// is exactly the marker, fetched after the mails before it, encoded as mailers write it, over
// STLS alone unless the player allows the clear; the failures, also of a server that answers slowly or not
// at all (dovecot behind a relay that holds its answers back), and the lines they give.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/text936.h"
#include "console/mail/marked_mail.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/slow_relay.h"

namespace {

using console::mail::kQuestionMarker;
using console::mail::MailboxOptions;
using console::mail::MailboxOutcome;
using console::mail::MailboxResult;
using testsupport::DovecotServer;

// The literals here are UTF-8 while a fetched body is compared in code page 936, so expected
// bodies and raw 8-bit mail parts are converted here first.
std::string gbk(const char* utf8) { return common::utf8ToCp936(utf8); }

// Keeps the marker fixed and hands back the whole result, for the tests that look at the outcome
// itself, the numbers of skipped mails or the log lines; markedText keeps only the text.
MailboxResult fetch(std::string_view host, std::string_view user, std::string_view password,
                    const MailboxOptions& options) {
    return console::mail::FetchMarkedMail(host, user, password, kQuestionMarker, options);
}

// The marked mail's text, or the outcome when none was found.
std::string markedText(std::string_view host, std::string_view user, std::string_view password,
                            std::string_view marker, const MailboxOptions& options) {
    // Found gives the body and anything else the outcome's number as text, so one EXPECT_EQ checks
    // both, and a failure prints which outcome came instead of an empty string.
    const MailboxResult result = console::mail::FetchMarkedMail(host, user, password, marker, options);
    if (result.outcome == MailboxOutcome::Found) return result.body;
    return "outcome " + std::to_string(static_cast<int>(result.outcome));
}

// Must build the same words as markedText does for a failed fetch, because the tests compare the
// two strings.
std::string outcome(MailboxOutcome o) { return "outcome " + std::to_string(static_cast<int>(o)); }

// Extra headers must bring their own CRLF, because the CRLF added after them is the empty line
// that ends the header block. With subject "hello" and no extra headers the text runs "Subject:
// hello", CRLF, CRLF, body.
std::string mail(const std::string& subject, const std::string& headers, const std::string& body) {
    return "From: maker@example.org\r\nTo: quiz@example.org\r\nSubject: " + subject + "\r\n" + headers + "\r\n" + body;
}

// The login in the clear allowed, as the player does for a server without STLS (most here).
MailboxOptions on(const DovecotServer& server) {
    MailboxOptions options;
    options.port = server.port();
    options.requireTls = false;
    return options;
}

// The server writes a session's summary when the session has ended.
std::string logOnceLoggedOut(const DovecotServer& server) {
    // Reads the log again every 20 ms for about 5 s. If the line never comes, the last log is
    // returned all the same, so the caller's expectation fails and prints it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string log = server.log();
    while (log.find("Logged out") == std::string::npos && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log = server.log();
    }
    return log;
}

// A skip in SetUp keeps the test body from running, so no test of this fixture starts a server
// where dovecot is missing.
class Mailbox : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DovecotServer::available()) GTEST_SKIP() << "dovecot is not installed (scripts/setup.sh installs it)";
    }
};

TEST_F(Mailbox, TheFirstMarkedMailIsFoundAfterTheMailsBeforeIt) {
    DovecotServer server;
    // Near misses first: the subject must be the marker exactly, once decoded.
    server.addMail(mail("hello", "", "not this@one\r\n"));
    server.addMail(mail("=?UTF-8?B?55S754yc6L6F5Yqp5o6n5Yi2?=", "", "a shorter subject@x\r\n"));
    // A reply prefix before the encoded word, and in the next mail a number after it. The encoded
    // word is the same one the last mail uses, so a search for a part of the subject would stop
    // too early.
    server.addMail(mail("Re: =?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "a reply@x\r\n"));
    server.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?= 2", "", "numbered@x\r\n"));
    // The subject uses another charset and encoding than the last mail's, so the comparison has to
    // be made on the decoded text and not on the raw header.
    server.addMail(mail("=?UTF-8?Q?=E7=94=BB=E7=8C=9C=E8=BE=85=E5=8A=A9=E6=8E=A7=E5=88=B6=E5=8F=B0?=",
                        "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n",
                        "6Iu55p6cQOmmmeiViUDopb/nk5w=\r\n"));
    // A second match, which shows that the search ends at the first: taking the last one would
    // give another body and a sixth retrieval.
    server.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "the later one@x\r\n"));

    EXPECT_EQ(markedText("127.0.0.1", server.user(), server.password(), kQuestionMarker, on(server)),
              gbk("苹果@香蕉@西瓜"));
    // One session fetched mails 1 to 5 whole (not the sixth) and logged out.
    const std::string log = logOnceLoggedOut(server);
    EXPECT_NE(log.find("Logged out"), std::string::npos) << log;
    // The slash closes the number, so a count such as retr=50/ would not pass.
    EXPECT_NE(log.find("retr=5/"), std::string::npos) << log;
}

TEST_F(Mailbox, BodiesAreReadInEveryEncodingMailersUse) {
    struct Case {
        const char* what;
        std::string subject, headers, body;
        const char* expected;  // UTF-8
    };
    // In the quoted-printable case the = at the line's end is a soft break, so both lines join
    // without a CRLF. The multipart boundary needs its quotes because of the = in it. POP3 doubles
    // a dot that starts a line: "..c" travels as "...c" and must come back as "..c". The CRLF at
    // the very end of a body is not part of the result.
    const Case cases[] = {
        {"GBK subject, GBK base64 body", "=?GBK?B?u62ywrio1vq/2NbGzKg=?=",
         "Content-Type: text/plain; charset=GBK\r\nContent-Transfer-Encoding: base64\r\n", "xru5+0DP4722\r\n", "苹果@香蕉"},
        {"UTF-8 subject, quoted-printable body",
         "=?UTF-8?Q?=E7=94=BB=E7=8C=9C=E8=BE=85=E5=8A=A9=E6=8E=A7=E5=88=B6=E5=8F=B0?=",
         "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n",
         "=E8=8B=B9=E6=9E=9C@=E9=A6=99=\r\n=E8=95=89\r\n", "苹果@香蕉"},
        {"multipart: the first text part", "=?UTF-8?B?55S754yc6L6F5Yqp5o6n5Yi25Y+w?=",
         "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"=_b\"\r\n",
         "--=_b\r\nContent-Type: text/plain; charset=GBK\r\n\r\n" + gbk("苹果@.香蕉") +
             "\r\n--=_b\r\nContent-Type: text/html\r\n\r\n<b>x</b>\r\n--=_b--\r\n",
         "苹果@.香蕉"},
        {"a line starting with a dot", "=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", ".a@b\r\n..c\r\n", ".a@b\r\n..c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A mailbox for each case, since the first marked mail wins: in a shared one the first
        // case's mail would answer for all of them.
        DovecotServer server;
        server.addMail(mail(c.subject, c.headers, c.body));
        EXPECT_EQ(markedText("127.0.0.1", server.user(), server.password(), kQuestionMarker, on(server)),
                  gbk(c.expected));
    }
}

TEST_F(Mailbox, FailuresGiveTheirOutcomes) {
    DovecotServer server;
    // An empty mailbox: logged in and counted, nothing matched.
    EXPECT_EQ(markedText("127.0.0.1", server.user(), server.password(), kQuestionMarker, on(server)),
              outcome(MailboxOutcome::NoMarkedMail));
    server.addMail(mail("other", "", "x@y\r\n"));
    EXPECT_EQ(markedText("127.0.0.1", server.user(), server.password(), kQuestionMarker, on(server)),
              outcome(MailboxOutcome::NoMarkedMail));
    EXPECT_EQ(markedText("127.0.0.1", server.user(), "wrong", kQuestionMarker, on(server)),
              outcome(MailboxOutcome::LoginFailed));
    EXPECT_EQ(markedText("127.0.0.1", "nobody-here", server.password(), kQuestionMarker, on(server)),
              outcome(MailboxOutcome::LoginFailed));
    // A server that is down, and hosts that are not plain host names.
    MailboxOptions down = on(server);
    down.port = testsupport::unusedLocalPort();
    EXPECT_EQ(markedText("127.0.0.1", server.user(), server.password(), kQuestionMarker, down),
              outcome(MailboxOutcome::LoginFailed));
    for (const char* host : {"", "127.0.0.1/1", "user@127.0.0.1", "127.0.0.1 x"})
        EXPECT_EQ(markedText(host, server.user(), server.password(), kQuestionMarker, on(server)),
                  outcome(MailboxOutcome::LoginFailed))
            << host;
}

TEST_F(Mailbox, STLSIsUsedWhenOfferedAndCanBeRequired) {
    DovecotServer secure({.tls = true});
    secure.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "over@tls\r\n"));
    MailboxOptions trusted;  // STLS required, as by default
    trusted.port = secure.port();
    trusted.caFile = secure.certificateFile();
    EXPECT_EQ(markedText("127.0.0.1", secure.user(), secure.password(), kQuestionMarker, trusted), "over@tls");
    EXPECT_NE(secure.log().find(", TLS"), std::string::npos) << "the login went over STLS: " << secure.log();

    // Allowed in the clear, STLS is still taken where it is offered.
    trusted.requireTls = false;
    EXPECT_EQ(markedText("127.0.0.1", secure.user(), secure.password(), kQuestionMarker, trusted), "over@tls");

    // A certificate nobody vouches for is no login, offered or required.
    for (bool required : {true, false}) {
        MailboxOptions untrusted = on(secure);
        untrusted.requireTls = required;
        EXPECT_EQ(markedText("127.0.0.1", secure.user(), secure.password(), kQuestionMarker, untrusted),
                  outcome(MailboxOutcome::LoginFailed))
            << required;
    }
}

// dovecot without STLS, behind a relay that only listens in: by default the client asks for the
// capabilities and goes, without a user name or password on the wire; allowed, it logs in.
TEST_F(Mailbox, WithoutSTLSNoPasswordIsSentUnlessThePlayerAllowsTheClear) {
    DovecotServer plain;
    plain.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "in@clear\r\n"));
    {
        testsupport::SlowRelay listener(plain.port(), {.afterCommand = "NEVER-SENT"});
        MailboxOptions byDefault;
        byDefault.port = listener.port();
        const MailboxResult result = fetch("127.0.0.1", plain.user(), plain.password(), byDefault);
        EXPECT_EQ(result.outcome, MailboxOutcome::NoEncryptedLogin);
        EXPECT_EQ(console::mail::mailboxLogLines(result),
                  std::vector<std::string>{"邮箱服务器不支持STLS加密登录，未发送密码（可设 mail_require_tls = no）！"});
        const std::string sent = listener.clientBytes();
        EXPECT_NE(sent.find("CAPA"), std::string::npos) << sent;
        for (const char* command : {"USER", "PASS", "AUTH", "APOP"})
            EXPECT_EQ(sent.find(command), std::string::npos) << command << " in: " << sent;
        EXPECT_EQ(sent.find(plain.password()), std::string::npos) << sent;
        EXPECT_EQ(plain.log().find("Login: user=<quiz>"), std::string::npos) << plain.log();
    }
    testsupport::SlowRelay listener(plain.port(), {.afterCommand = "NEVER-SENT"});
    MailboxOptions allowed;
    allowed.port = listener.port();
    allowed.requireTls = false;
    EXPECT_EQ(markedText("127.0.0.1", plain.user(), plain.password(), kQuestionMarker, allowed), "in@clear");
    EXPECT_NE(listener.clientBytes().find("RETR"), std::string::npos);
}

TEST_F(Mailbox, AMailOverTheCapIsSkippedWithoutFetchingItAndTheSearchGoesOn) {
    DovecotServer server;
    const std::string marked = "=?GBK?B?u62ywrio1vq/2NbGzKg=?=";
    // Marked too: a mail that large is never a list of questions.
    server.addMail(mail(marked, "", std::string(console::mail::kMaxMailBytes + 1024, 'x') + "@\r\n"));
    server.addMail(mail("other", "", "not@this\r\n"));
    server.addMail(mail(marked, "", gbk("苹果@香蕉") + "\r\n"));

    const MailboxResult result = fetch("127.0.0.1", server.user(), server.password(), on(server));
    EXPECT_EQ(result.outcome, MailboxOutcome::Found);
    EXPECT_EQ(result.body, gbk("苹果@香蕉"));
    // Mails are numbered from 1, as in POP3, and the log line below shows the same number.
    EXPECT_EQ(result.tooLarge, std::vector<long>{1});
    EXPECT_EQ(console::mail::mailboxLogLines(result),
              (std::vector<std::string>{"第1封邮件超过32MB，已跳过！", "苹果", "香蕉"}));
    // Mails 2 and 3 were fetched, the large one was not.
    const std::string log = logOnceLoggedOut(server);
    EXPECT_NE(log.find("retr=2/"), std::string::npos) << log;
}

TEST_F(Mailbox, AMarkedMailWithoutTextSaysSo) {
    struct Case {
        const char* what;
        std::string headers, body;
        MailboxOutcome outcome;
    };
    // EmptyBody means there was text to read but nothing except white space in it; UnreadableBody
    // means no text part could be picked out. The first case has no Content-Type and counts as
    // text, while the last one has readable characters but no boundary to split them by.
    const Case cases[] = {
        {"an empty body", "", "", MailboxOutcome::EmptyBody},
        {"white space only", "Content-Type: text/plain; charset=GBK\r\n", " \r\n\t\r\n", MailboxOutcome::EmptyBody},
        {"base64 of nothing", "Content-Transfer-Encoding: base64\r\n", "====\r\n", MailboxOutcome::EmptyBody},
        {"a picture", "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n", "iVBORw0KGgo=\r\n",
         MailboxOutcome::UnreadableBody},
        {"multipart without a text part", "Content-Type: multipart/mixed; boundary=\"b\"\r\n",
         "--b\r\nContent-Type: application/octet-stream\r\n\r\nxyz\r\n--b--\r\n", MailboxOutcome::UnreadableBody},
        {"multipart without a boundary", "Content-Type: multipart/mixed\r\n", "a@b\r\n", MailboxOutcome::UnreadableBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DovecotServer server;
        server.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", c.headers, c.body));
        EXPECT_EQ(fetch("127.0.0.1", server.user(), server.password(), on(server)).outcome, c.outcome);
    }
}

// dovecot behind a relay that, from a command of ours on, passes its answers on 4 bytes a second
// or not at all.
TEST_F(Mailbox, ASlowOrSilentServerEndsTheFetch) {
    struct Case {
        const char* what;
        testsupport::SlowRelayOptions relay;
        int waitMilliseconds, totalMilliseconds;
        MailboxOutcome outcome;
    };
    const Case cases[] = {
        {"4 bytes a second from the greeting on", {"", 4}, 6000, 3000, MailboxOutcome::TimedOut},
        {"4 bytes a second from the mail on", {"RETR", 4}, 6000, 3000, MailboxOutcome::TimedOut},
        {"no answer to the count", {"LIST", 0}, 1000, 60000, MailboxOutcome::NoAnswerToList},
        {"no answer to the mail", {"RETR", 0}, 1000, 60000, MailboxOutcome::LoginFailed},
    };
    DovecotServer server;
    server.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", std::string(400, 'q') + "@a\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SlowRelay relay(server.port(), c.relay);
        MailboxOptions options = on(server);
        options.port = relay.port();
        options.waitMilliseconds = c.waitMilliseconds;
        options.totalMilliseconds = c.totalMilliseconds;
        EXPECT_EQ(fetch("127.0.0.1", server.user(), server.password(), options).outcome, c.outcome);
        EXPECT_TRUE(relay.slowedDown());
    }
}

TEST_F(Mailbox, TheStopFlagEndsAFetchThatWaitsOnTheServer) {
    DovecotServer server;
    server.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "a@b\r\n"));
    testsupport::SlowRelay relay(server.port(), {"LIST", 0});
    MailboxOptions options = on(server);
    options.port = relay.port();
    // Waits far longer than any test runs: only the flag ends this fetch.
    options.waitMilliseconds = 3'600'000;
    options.totalMilliseconds = 3'600'000;
    options.stop = std::make_shared<std::atomic<bool>>(false);
    std::thread stopper([&] {
        while (!relay.slowedDown()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        options.stop->store(true);
    });
    const MailboxResult result = fetch("127.0.0.1", server.user(), server.password(), options);
    stopper.join();
    EXPECT_EQ(result.outcome, MailboxOutcome::Stopped);
    EXPECT_TRUE(console::mail::mailboxLogLines(result).empty());
}

TEST(MailboxLog, EachOutcomeHasItsLine) {
    struct Case {
        const char* what;
        MailboxResult result;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"questions", {MailboxOutcome::Found, gbk("苹果@香蕉@"), {}}, {"苹果", "香蕉", ""}},
        {"one question without @", {MailboxOutcome::Found, gbk("苹果"), {}}, {}},
        {"skipped mails first", {MailboxOutcome::Found, "a@b", {2, 5}},
         {"第2封邮件超过32MB，已跳过！", "第5封邮件超过32MB，已跳过！", "a", "b"}},
        {"login", {MailboxOutcome::LoginFailed, "", {}}, {"链接服务器失败！请检查网络是否畅通！"}},
        {"no STLS", {MailboxOutcome::NoEncryptedLogin, "", {}}, {console::mail::kNoEncryptedLogin}},
        {"count refused", {MailboxOutcome::ListRefused, "", {}}, {"获取失败！该邮箱没有邮件！"}},
        {"count not answered", {MailboxOutcome::NoAnswerToList, "", {}}, {console::mail::kNoAnswerToList}},
        {"nothing marked after a skipped mail", {MailboxOutcome::NoMarkedMail, "", {1}},
         {"第1封邮件超过32MB，已跳过！", "获取的邮件中，没有指定的邮件题目！"}},
        {"empty", {MailboxOutcome::EmptyBody, "", {}}, {"指定的邮件题目是空的！"}},
        {"unreadable", {MailboxOutcome::UnreadableBody, "", {}}, {"指定的邮件题目无法读取！邮件中没有文字内容！"}},
        {"timed out", {MailboxOutcome::TimedOut, "", {3}}, {"第3封邮件超过32MB，已跳过！", console::mail::kTimedOut}},
        {"stopped", {MailboxOutcome::Stopped, "", {1}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(console::mail::mailboxLogLines(c.result), c.lines) << c.what;
}

}  // namespace
