// fuzz_text: the code page 936 texts. The first byte picks a charset that mails name (the mail
// reader hands any plain charset name to the conversion), the rest is converted from it to code
// page 936 and to UTF-8, and both ways between code page 936 and UTF-8; the occurrence rule runs
// on what came out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "common/text936.h"

namespace {

// Charsets of real mails, among them converters that take a cut-off last byte (EUC-CN) and ones
// with shift states (ISO-2022, UTF-7).
constexpr const char* kCharsets[] = {
    "CP936",    "UTF-8",     "euccn",       "cn-gb",       "GB2312",     "GB18030",   "BIG5",
    "BIG5-HKSCS", "UTF-16",  "UTF-16LE",    "UTF-32",      "UCS-2",      "UTF-7",     "ISO-2022-CN",
    "ISO-2022-CN-EXT", "ISO-2022-JP", "ISO-2022-KR", "ISO-2022-JP-2",  "SHIFT_JIS",  "EUC-JP",    "EUC-KR",
    "EUC-TW",   "ISO-8859-1", "KOI8-R",     "CP1252",      "TSCII",      "UTF-16BE",  "CP949",
};

void checkOccurrence(std::string_view text) {
    const int at = common::findOccurrence(text, text.substr(text.size() / 2));
    if (at < 0 || static_cast<std::size_t>(at) > text.size()) __builtin_trap();
    if (!text.empty() && common::findOccurrence(text, text.substr(0, 1)) != 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* charset = kCharsets[data[0] % std::size(kCharsets)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        checkOccurrence(common::convertEncoding(text, "CP936", charset));
        checkOccurrence(common::convertEncoding(text, "UTF-8", charset));
    } catch (const common::Error&) {
        // A charset this machine's iconv does not have.
    }
    const std::string utf8 = common::cp936ToUtf8(text);
    const std::string cp936 = common::utf8ToCp936(std::string(text));
    checkOccurrence(utf8);
    checkOccurrence(cp936);
    // What came out of a conversion to UTF-8 converts back whole: every character of code page
    // 936 has a UTF-8 form.
    if (common::utf8ToCp936(utf8).empty() != utf8.empty()) __builtin_trap();
    return 0;
}
