// The mailbox questions against dovecot's POP3 server on 127.0.0.1: the first mail whose subject
// is exactly the marker, fetched after the mails before it, encoded as mailers write it, over
// STLS whenever the server offers it, and the three failure texts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/text936.h"
#include "console/mail/marked_mail.h"
#include "tests/support/dovecot_server.h"

namespace {

using console::mail::FetchMarkedMail;
using console::mail::kQuestionMarker;
using console::mail::MailboxOptions;
using testsupport::DovecotServer;

std::string gbk(const char* utf8) { return common::utf8ToCp936(utf8); }

std::string mail(const std::string& subject, const std::string& headers, const std::string& body) {
    return "From: maker@example.org\r\nTo: quiz@example.org\r\nSubject: " + subject + "\r\n" + headers + "\r\n" + body;
}

MailboxOptions on(const DovecotServer& server) {
    MailboxOptions options;
    options.port = server.port();
    return options;
}

// The server writes a session's summary when the session has ended.
std::string logOnceLoggedOut(const DovecotServer& server) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string log = server.log();
    while (log.find("Logged out") == std::string::npos && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log = server.log();
    }
    return log;
}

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
    server.addMail(mail("Re: =?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "a reply@x\r\n"));
    server.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?= 2", "", "numbered@x\r\n"));
    server.addMail(mail("=?UTF-8?Q?=E7=94=BB=E7=8C=9C=E8=BE=85=E5=8A=A9=E6=8E=A7=E5=88=B6=E5=8F=B0?=",
                        "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n",
                        "6Iu55p6cQOmmmeiViUDopb/nk5w=\r\n"));
    server.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "the later one@x\r\n"));

    EXPECT_EQ(FetchMarkedMail("127.0.0.1", server.user(), server.password(), kQuestionMarker, on(server)),
              gbk("苹果@香蕉@西瓜"));
    // One session fetched mails 1 to 5 whole (not the sixth) and logged out.
    const std::string log = logOnceLoggedOut(server);
    EXPECT_NE(log.find("Logged out"), std::string::npos) << log;
    EXPECT_NE(log.find("retr=5/"), std::string::npos) << log;
}

TEST_F(Mailbox, BodiesAreReadInEveryEncodingMailersUse) {
    struct Case {
        const char* what;
        std::string subject, headers, body;
        const char* expected;  // UTF-8
    };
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
        DovecotServer server;
        server.addMail(mail(c.subject, c.headers, c.body));
        EXPECT_EQ(FetchMarkedMail("127.0.0.1", server.user(), server.password(), kQuestionMarker, on(server)),
                  gbk(c.expected));
    }
}

TEST_F(Mailbox, FailuresGiveTheirTexts) {
    DovecotServer server;
    // An empty mailbox: logged in and counted, nothing matched.
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", server.user(), server.password(), kQuestionMarker, on(server)),
              console::mail::kNoMarkedMail);
    server.addMail(mail("other", "", "x@y\r\n"));
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", server.user(), server.password(), kQuestionMarker, on(server)),
              console::mail::kNoMarkedMail);
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", server.user(), "wrong", kQuestionMarker, on(server)),
              console::mail::kLoginFailed);
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", "nobody-here", server.password(), kQuestionMarker, on(server)),
              console::mail::kLoginFailed);
    // A server that is down, and hosts that are not plain host names.
    MailboxOptions down;
    down.port = testsupport::unusedLocalPort();
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", server.user(), server.password(), kQuestionMarker, down),
              console::mail::kLoginFailed);
    for (const char* host : {"", "127.0.0.1/1", "user@127.0.0.1", "127.0.0.1 x"})
        EXPECT_EQ(FetchMarkedMail(host, server.user(), server.password(), kQuestionMarker, on(server)),
                  console::mail::kLoginFailed)
            << host;
}

TEST_F(Mailbox, STLSIsUsedWhenOfferedAndCanBeRequired) {
    DovecotServer secure({.tls = true});
    secure.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "over@tls\r\n"));
    MailboxOptions trusted = on(secure);
    trusted.caFile = secure.certificateFile();
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", secure.user(), secure.password(), kQuestionMarker, trusted), "over@tls");
    EXPECT_NE(secure.log().find(", TLS"), std::string::npos) << "the login went over STLS: " << secure.log();

    // A certificate nobody vouches for is no login, offered or required.
    MailboxOptions untrusted = on(secure);
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", secure.user(), secure.password(), kQuestionMarker, untrusted),
              console::mail::kLoginFailed);

    // Required but not offered: no login in the clear.
    DovecotServer plain;
    plain.addMail(mail("=?GBK?B?u62ywrio1vq/2NbGzKg=?=", "", "in@clear\r\n"));
    MailboxOptions required = on(plain);
    required.requireTls = true;
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", plain.user(), plain.password(), kQuestionMarker, required),
              console::mail::kLoginFailed);
    EXPECT_EQ(plain.log().find("Login: user=<quiz>"), std::string::npos) << plain.log();
    required.requireTls = false;
    EXPECT_EQ(FetchMarkedMail("127.0.0.1", plain.user(), plain.password(), kQuestionMarker, required), "in@clear");
}

}  // namespace
