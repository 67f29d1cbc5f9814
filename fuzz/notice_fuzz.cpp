// fuzz_notice: the notice file as the console reads it every few seconds: its first line asks for
// the drawing tool's end, its second is the message shown.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/notice/notice_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const console::notice::Notice notice = console::notice::readNotice(text);
    if (notice.endRequest != (text == "1" || text.starts_with("1\r\n"))) __builtin_trap();
    // The message is the second line whole: never a line break in it, never more than was sent.
    if (notice.message.find("\r\n") != std::string::npos || notice.message.size() > size) __builtin_trap();
    const std::size_t first = text.find("\r\n");
    if (first == std::string_view::npos ? !notice.message.empty()
                                        : !text.substr(first + 2).starts_with(notice.message))
        __builtin_trap();
    return 0;
}
