// libFuzzer target for the JPEG path: any input decodes or fails, and a failure leaves the
// target picture as it was. The pixel and scan bounds are lowered (from 100 million pixels and
// 500 scans) so that each input takes milliseconds, not seconds.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    common::PictureLimits limits;
    limits.maxPixels = 4'000'000;
    limits.maxScans = 100;
    common::Picture picture(3, 2);
    picture.setPixel(1, 1, 0x123456);
    const common::Picture before = picture;
    const bool ok = common::decodeJpeg(std::span<const std::uint8_t>(data, size), picture, limits);
    if (!ok && picture != before) std::abort();
    if (ok && (picture.empty() || static_cast<std::int64_t>(picture.width()) * picture.height() > limits.maxPixels)) {
        std::abort();
    }
    if (ok) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) >> 24) std::abort();
    }
    return 0;
}
