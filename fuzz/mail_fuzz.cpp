// fuzz_mail: a mail as the mailbox questions read it: headers unfolded, encoded words, transfer
// encodings, charsets and multipart boundaries, nested.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/mail/mail_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view mail(reinterpret_cast<const char*>(data), size);
    // A mail without text to read has no body.
    const console::mail::MailText read = console::mail::readMail(mail);
    if (!read.hasText && !read.body.empty()) __builtin_trap();
    console::mail::decodeHeaderValue(mail);
    // Decoding never grows the text beyond what its encoding allows.
    if (console::mail::decodeBase64(mail).size() > size * 3 / 4 + 3) __builtin_trap();
    if (console::mail::decodeQuotedPrintable(mail).size() > size) __builtin_trap();
    return 0;
}
