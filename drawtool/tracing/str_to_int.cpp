/*
 * Cuts the sign and then the base prefix off a view of the text, and gathers the remaining digits
 * in a 64-bit magnitude that is checked against the 32-bit range after each digit. Every refusal
 * quotes the text as it was passed in, sign and prefix included.
 */
#include "drawtool/tracing/str_to_int.h"

#include <string>

#include "common/ascii_text.h"
#include "common/error.h"

namespace drawtool {
namespace {
[[noreturn]] void notAnInteger(std::string_view text) {
    throw common::Error("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    bool hex = false;
    if (!rest.empty() && rest.front() == '$') {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = true;
        rest.remove_prefix(2);
    }
    // A lone sign or prefix, such as "-" or "0x", ends here too.
    if (rest.empty()) notAnInteger(text);

    std::uint64_t magnitude = 0;
    if (hex) {
        for (char c : rest) {
            int digit = common::hexDigitValue(c);
            if (digit < 0) notAnInteger(text);
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(digit);
            // Checked per digit, so the multiplication cannot overflow however long the text is.
            if (magnitude > 0xFFFFFFFFu) notAnInteger(text);
        }
        auto bits = static_cast<std::uint32_t>(magnitude);
        // Wraps modulo 2^32: "-$FFFFFFFF" gives 1.
        if (negative) bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }

    for (char c : rest) {
        if (c < '0' || c > '9') notAnInteger(text);
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        // Lets 2147483648 through, since it is valid after a minus.
        if (magnitude > 0x80000000u) notAnInteger(text);
    }
    if (!negative && magnitude > 0x7FFFFFFFu) notAnInteger(text);
    // Negated in 64 bits because 2147483648 has no positive 32-bit form.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

}  // namespace drawtool
