// Mail read as mail is written: unfolded headers, encoded subjects, transfer encodings, charsets
// and the first text part of a multipart mail, all as code page 936.
#include <gtest/gtest.h>

#include <string>

#include "common/text936.h"
#include "console/mail/mail_reader.h"

namespace {

using console::mail::readMail;

// Expected texts are written as UTF-8 literals but compared as code page 936 bytes, the form
// readMail returns.
std::string gbk(const char* utf8) { return common::utf8ToCp936(utf8); }

// Runs of encoded words are the delicate part. Words of one charset have to be joined as bytes
// before conversion, since a character may be split between them, while neighbours in different
// charsets are converted separately. White space between two encoded words disappears, but next to
// plain text it stays.
TEST(MailReader, SubjectsAreUnfoldedAndTheirEncodedWordsDecoded) {
    struct Case {
        const char* what;
        // Kept without the final break because the test appends it; a folded subject carries its
        // inner breaks here. Unfolding removes the break but keeps the white space after it, so
        // the tab in "first\tsecond" survives.
        std::string header;   // the Subject header line(s), without the final line break
        const char* subject;  // UTF-8, compared as code page 936
    };
    const Case cases[] = {
        {"plain ASCII", "Subject: questions", "questions"},
        {"GBK in base64", "Subject: =?GBK?B?u62ywrio1vq/2NbGzKg=?=", "画猜辅助控制台"},
        {"UTF-8 in Q", "Subject: =?UTF-8?Q?=E7=94=BB=E7=8C=9C=E8=BE=85=E5=8A=A9=E6=8E=A7=E5=88=B6=E5=8F=B0?=",
         "画猜辅助控制台"},
        {"lower-case charset and encoding", "Subject: =?utf-8?b?55S754yc?=", "画猜"},
        {"a character split between two words, folded", "Subject: =?UTF-8?B?55S75w==?=\r\n =?UTF-8?B?jJzovoU=?=",
         "画猜辅"},
        {"GB2312 and UTF-8 words side by side", "Subject: =?GB2312?B?u62ywg==?= =?UTF-8?Q?=E8=BE=85?=", "画猜辅"},
        {"text around encoded words stays", "Subject: Re: =?UTF-8?Q?a_b?= [x]", "Re: a b [x]"},
        {"a folded plain subject", "Subject: first\r\n\tsecond", "first\tsecond"},
        {"a raw GBK subject", "Subject: " + gbk("画猜辅助控制台"), "画猜辅助控制台"},
        {"an unknown charset keeps its bytes", "Subject: =?x-nothing?Q?abc?=", "abc"},
        {"a broken encoded word stays as written", "Subject: =?UTF-8?Z?abc?=", "=?UTF-8?Z?abc?="},
        {"the header name in any case", "SUBJECT: =?GBK?Q?=BB=AD?=", "画"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The subject stands between two other headers, so its continuation lines must be taken in
        // without running on into To.
        const auto mail = readMail("From: a@example.org\r\n" + c.header + "\r\nTo: b@example.org\r\n\r\nbody\r\n");
        EXPECT_EQ(mail.subject, gbk(c.subject));
    }
}

// The transfer encoding is undone first and the charset converted afterwards. A missing
// Content-Type means plain text, and a mail whose only content is a picture gives an empty body
// rather than its decoded bytes.
TEST(MailReader, BodiesAreDecodedAndConvertedToCodePage936) {
    struct Case {
        const char* what;
        std::string headers;  // after Subject, each ending in "\r\n"
        std::string body;
        const char* text;  // UTF-8
    };
    // In the line break case the text ends in two breaks and both go, while the one between "one"
    // and "two" stays.
    const Case cases[] = {
        {"no content type: plain text", "", "apple@pear@plum\r\n", "apple@pear@plum"},
        {"GBK in base64", "Content-Type: text/plain; charset=GBK\r\nContent-Transfer-Encoding: base64\r\n",
         "xru5+0DP4722\r\n", "苹果@香蕉"},
        {"UTF-8 quoted-printable with a soft break",
         "Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: quoted-printable\r\n",
         "=E8=8B=B9=E6=9E=9C@=E9=A6=99=\r\n=E8=95=89\r\n", "苹果@香蕉"},
        {"8bit GB2312", "Content-Type: text/plain; charset=gb2312\r\nContent-Transfer-Encoding: 8bit\r\n",
         gbk("苹果@香蕉") + "\r\n", "苹果@香蕉"},
        {"a Big5 body", "Content-Type: text/plain; charset=big5\r\n", "\xA5\xAD\xAA\x47\r\n", "平果"},
        {"only the final line break goes", "", "one\r\ntwo\r\n\r\n", "one\r\ntwo"},
        {"no text at all", "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n", "iVBORw0KGgo=\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each header already ends its line, so the extra break makes the blank line that
        // separates headers from body, even when a case adds no headers.
        const auto mail = readMail("Subject: x\r\n" + c.headers + "\r\n" + c.body);
        EXPECT_EQ(mail.body, gbk(c.text));
    }
}

TEST(MailReader, AMultipartMailGivesItsFirstTextPart) {
    // The search goes through the parts in order and down into nested ones: the octet-stream part
    // is passed over, then the inner multipart is entered and its text/plain part wins over both
    // the HTML beside it and the later outer text. The preamble and epilogue belong to no part,
    // and the outer boundary is given on a folded header line.
    const std::string alternative =
        "Subject: =?UTF-8?B?55S754yc6L6F5Yqp5o6n5Yi25Y+w?=\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed;\r\n boundary=\"outer\"\r\n"
        "\r\n"
        "This is a multi-part message.\r\n"
        "--outer\r\n"
        "Content-Type: application/octet-stream\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "AAECAw==\r\n"
        "--outer\r\n"
        "Content-Type: multipart/alternative; boundary=inner\r\n"
        "\r\n"
        "--inner\r\n"
        "Content-Type: text/plain; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "=E8=8B=B9=E6=9E=9C@=E9=A6=99=E8=95=89@=E8=A5=BF=E7=93=9C\r\n"
        "--inner\r\n"
        "Content-Type: text/html; charset=UTF-8\r\n"
        "\r\n"
        "<p>html</p>\r\n"
        "--inner--\r\n"
        "--outer\r\n"
        "Content-Type: text/plain\r\n"
        "\r\n"
        "second text part\r\n"
        "--outer--\r\n"
        "epilogue\r\n";
    const auto mail = readMail(alternative);
    EXPECT_EQ(mail.subject, gbk("画猜辅助控制台"));
    EXPECT_EQ(mail.body, gbk("苹果@香蕉@西瓜"));

    // Line feeds alone, a part without headers, a boundary that looks like another's prefix and
    // no closing delimiter.
    const auto loose = readMail(
        "Content-Type: multipart/mixed; boundary=b\n\n--bb\nnot a delimiter\n--b\n\nfirst@part\n--b\n\nsecond\n");
    // The blank line straight after the delimiter ends an empty header block. Such a part counts
    // as plain text, and no line break is left at its end.
    EXPECT_EQ(loose.body, "first@part");

    EXPECT_EQ(readMail("Content-Type: multipart/mixed\r\n\r\n--x\r\n\r\ntext\r\n--x--\r\n").body, "")
        << "no boundary: no parts";
}

TEST(MailReader, TransferEncodingsTolerateWhatMailersWrite) {
    using console::mail::decodeBase64;
    using console::mail::decodeQuotedPrintable;
    EXPECT_EQ(decodeBase64("aGVs\r\nbG8=\r\n"), "hello");
    // Seven characters make one full group of four, giving three bytes, and a rest of three,
    // giving two: the five letters of hello.
    EXPECT_EQ(decodeBase64("aGVsbG8"), "hello") << "without padding";
    EXPECT_EQ(decodeBase64("a!G*V s b G 8 ="), "hello") << "characters outside the alphabet are skipped";
    EXPECT_EQ(decodeQuotedPrintable("a=3Db=3db"), "a=b=b");
    // A soft break may have blanks between the equals sign and the line end, may end in a line
    // feed alone, and may be cut off by the end of the text.
    EXPECT_EQ(decodeQuotedPrintable("soft=  \r\nbreak=\nhere="), "softbreakhere");
    // An equals sign not followed by two hex digits is kept as written, including one with a
    // single digit before the text ends.
    EXPECT_EQ(decodeQuotedPrintable("broken =ZZ and =4"), "broken =ZZ and =4");
}

TEST(MailReader, AMailWithoutHeadersOrBodyIsEmpty) {
    // These inputs stop at awkward points: nothing at all, a blank line only, a header with no
    // line end, and a header line without a colon, which is passed over.
    for (const char* mail : {"", "\r\n", "Subject: only headers", "no colon line\r\n\r\nbody"}) {
        SCOPED_TRACE(mail);
        const auto read = readMail(mail);
        // find() returning 0 means the input begins with Subject, which picks out the one mail
        // expected to have a subject.
        EXPECT_EQ(read.subject, std::string(mail).find("Subject") == 0 ? "only headers" : "");
    }
    EXPECT_EQ(readMail("\r\nbody only\r\n").body, "body only");
}

// hasText separates a text that is empty from no text at all, which the body alone cannot do:
// "Subject: a" followed by a blank line has an empty body and still counts as text. A multipart
// mail without a boundary is not read as plain text instead.
TEST(MailReader, OnlyAMailWithATextPartHasText) {
    struct Case {
        const char* what;
        std::string mail;
        bool hasText;
    };
    const Case cases[] = {
        {"plain text", "Subject: a\r\n\r\nx@y\r\n", true},
        {"an empty text", "Subject: a\r\n\r\n", true},
        {"a picture", "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n", false},
        {"multipart without a text part",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: application/pdf\r\n\r\n%PDF\r\n--b--\r\n",
         false},
        {"multipart without a boundary", "Content-Type: multipart/mixed\r\n\r\n--x\r\n\r\ntext\r\n--x--\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = readMail(c.mail);
        EXPECT_EQ(read.hasText, c.hasText);
        if (!c.hasText) EXPECT_EQ(read.body, "");
    }
}

// A lone lead byte at the end of a text in a charset whose converter takes it whole (EUC-CN and
// its other names) once sent the conversion past the text's end: in a subject and in a body.
TEST(MailReader, ACutOffCharacterAtTheEndBecomesAQuestionMark) {
    // Two base64 characters carry 12 bits, so they yield one whole byte and the other four bits
    // are dropped. That single byte is the lone lead byte.
    EXPECT_EQ(readMail("Subject: =?euccn?b?yc?=\r\n\r\n").subject, "?");
    EXPECT_EQ(console::mail::decodeHeaderValue("=?euccn?b?yc?="), "?");
    // Four base64 characters give three bytes: two for the complete character and one left over,
    // so only the leftover turns into a question mark.
    EXPECT_EQ(console::mail::decodeHeaderValue("=?cn-gb?b?ubfJ?="), gbk("狗") + "?");
    // The body takes its charset from Content-Type instead of an encoded word, so the same cut-off
    // byte is tried on that path too.
    const auto body = readMail(
        "Subject: x\r\nContent-Type: text/plain; charset=cn-gb\r\nContent-Transfer-Encoding: base64\r\n\r\nyc\r\n");
    EXPECT_EQ(body.body, "?");
    EXPECT_TRUE(body.hasText);
}

}  // namespace
