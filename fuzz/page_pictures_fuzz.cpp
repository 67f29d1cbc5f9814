// fuzz_page_pictures: a page's picture bytes as the page control decodes them (JPEG, PNG, GIF,
// WebP, BMP told by their bytes).
#include <cstddef>
#include <cstdint>
#include <span>

#include "page/picture_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto picture = platform::page::decodePicture(std::span(data, size));
    if (picture && !platform::page::acceptablePictureSize(picture->width(), picture->height())) __builtin_trap();
    return 0;
}
