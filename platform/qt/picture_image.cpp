/*
 * Copies pictures row by row in both directions, exchanging red and blue in each pixel; an empty
 * picture and a null image become each other.
 */
#include "platform/qt/picture_image.h"

namespace platform::qt {
namespace {
// 0x00BBGGRR <-> 0x00RRGGBB: the same swap both ways.
inline std::uint32_t swapRedBlue(std::uint32_t c) { return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16); }
}  // namespace

QImage toImage(const common::Picture& picture) {
    if (picture.empty()) return {};
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const common::Colour* in = picture.row(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Format_RGB32 wants 0xFF in the top byte: 0x00112233 swaps to 0x00332211 and is stored as
        // 0xFF332211.
        for (int x = 0; x < picture.width(); ++x) out[x] = 0xFF000000u | swapRedBlue(in[x]);
    }
    return image;
}

common::Picture toPicture(const QImage& source) {
    if (source.isNull()) return {};
    // After this each pixel is one 32-bit QRgb, whatever the source's depth, which the cast below
    // relies on.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    common::Picture picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        common::Colour* out = picture.row(y);
        for (int x = 0; x < image.width(); ++x) out[x] = swapRedBlue(in[x] & 0xFFFFFF);
    }
    return picture;
}

}  // namespace platform::qt
