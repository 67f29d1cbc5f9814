#pragma once
// Reads a mail as mail is written: the header lines unfolded, encoded words in the subject
// decoded, the body's transfer encoding undone, text converted to code page 936, and of a
// multipart mail the first text part taken as the body.
#include <string>
#include <string_view>

namespace console::mail {

struct MailText {
    std::string subject;  // code page 936, encoded words decoded
    std::string body;     // code page 936, the text of the mail or of its first text part
    // False when the mail has no text to read: no text part (a picture, an attachment), a
    // multipart without a boundary or nested too deep. The body is empty then.
    bool hasText = false;
};

// A whole mail as the POP3 server sends it (headers, an empty line, the body). Never throws;
// what cannot be decoded is kept as it stands.
MailText readMail(std::string_view mail);

// A header value with its encoded words (=?charset?B?...?= and =?charset?Q?...?=) decoded into
// code page 936; white space between two encoded words is dropped.
std::string decodeHeaderValue(std::string_view value);

// The transfer encodings: characters outside the base64 alphabet are skipped; quoted-printable
// soft line breaks are removed and a broken escape is kept as it stands.
std::string decodeBase64(std::string_view text);
std::string decodeQuotedPrintable(std::string_view text);

// Text in the named charset as code page 936; an unknown charset leaves the bytes as they are.
std::string textAsCp936(std::string_view text, std::string_view charset);

}  // namespace console::mail
