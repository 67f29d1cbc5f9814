// fuzz_x11_properties: a window's property as any program on the desktop may set it. The first
// byte picks the format the bytes claim (8, 16, 32 or one that is none), the rest are the bytes
// as Xlib hands them; every decoder reads them: the 32-bit items and the process id, the text of
// a UTF8_STRING and of a STRING name, the class hint. A title goes on as the console takes it:
// to code page 936 and back, and searched.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text936.h"
#include "x11/x11_property_values.h"

namespace {

using namespace platform::x11;

constexpr int kFormats[] = {8, 16, 32, 0, 24};

void checkTitle(const std::string& title, std::size_t inputSize) {
    // Valid UTF-8 without NULs, at most three bytes out for each byte in.
    if (validUtf8(title) != title || title.find('\0') != std::string::npos) __builtin_trap();
    if (title.size() > 3 * inputSize) __builtin_trap();
    const std::string cp936 = common::utf8ToCp936(title);
    const std::string back = common::cp936ToUtf8(cp936);
    if (cp936.empty() != title.empty() || back.empty() != title.empty()) __builtin_trap();
    const int at = common::findOccurrence(cp936, std::string_view(cp936).substr(cp936.size() / 2));
    if (at < 0 || static_cast<std::size_t>(at) > cp936.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int format = kFormats[data[0] % std::size(kFormats)];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<long> items = longItemsOf(format, bytes);
    if (!items.empty() && (format != 32 || items.size() * sizeof(long) != bytes.size())) __builtin_trap();
    const std::uint32_t pid = processIdOf(items);
    if (pid != 0 && (pid > static_cast<std::uint32_t>(INT_MAX) || static_cast<long>(pid) != items.front()))
        __builtin_trap();

    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Latin1}) {
        const std::optional<std::string> title = textOf(encoding, format, bytes);
        if (title.has_value() != (format == 8)) __builtin_trap();
        if (title) checkTitle(*title, bytes.size());
    }

    const std::optional<ClassHint> hint = classHintOf(format, bytes);
    if (hint.has_value() != (format == 8)) __builtin_trap();
    if (hint) {
        if (hint->instance.size() + hint->className.size() > bytes.size()) __builtin_trap();
        if (hint->instance.find('\0') != std::string::npos || hint->className.find('\0') != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
