// libFuzzer target for the BMP reader: any input either reads or is refused with the text
// "Bitmap image is not valid"; a picture that reads survives a round trip through the writer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "common/bmp.h"
#include "common/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    common::Picture picture;
    try {
        picture = common::readBmp(std::span<const std::uint8_t>(data, size));
    } catch (const common::Error& e) {
        if (std::strcmp(e.what(), common::kBitmapNotValid) != 0) std::abort();
        return 0;
    }
    if (picture.width() > 32768 || picture.height() > 32768) std::abort();
    const auto bytes = common::writeBmp(picture);
    if (common::readBmp(bytes) != picture) std::abort();
    return 0;
}
