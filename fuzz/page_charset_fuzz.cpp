// fuzz_page_charset: a page's declared charset. The first line is the Content-Type header, the
// rest the page; the encoding read from them is a plain lower-case name, and the page comes out
// as UTF-8 (or as it was, for an encoding iconv does not know).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "page/page_charset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view contentType = newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
    const std::string_view body = newline == std::string_view::npos ? input : input.substr(newline + 1);

    const std::string encoding = platform::page::declaredEncoding(body, contentType);
    if (encoding.empty()) __builtin_trap();
    // A name of lower-case ASCII letters, digits and a few marks: nothing else reaches iconv.
    for (char c : encoding)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::string_view("-_.:+()").find(c) != std::string_view::npos))
            __builtin_trap();
    const std::string text = platform::page::pageTextAsUtf8(std::string(body), contentType);
    if ((encoding == "utf-8" || encoding == "us-ascii") && text != body) __builtin_trap();
    return 0;
}
