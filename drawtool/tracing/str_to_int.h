#pragma once
// The speed field's text as an integer, read the way the window framework reads an integer
// field: an optional sign, then decimal digits, or hexadecimal digits after "$", "0x" or "0X".
// No blanks anywhere, nothing after the digits, and the value within 32 bits (a hexadecimal
// value of up to 8 digits is taken as its 32-bit pattern, so "$FFFFFFFF" is -1). Anything else
// throws common::Error("'<text>' is not a valid integer value").
#include <cstdint>
#include <string_view>

namespace drawtool {

std::int32_t StrToInt(std::string_view text);

}  // namespace drawtool
