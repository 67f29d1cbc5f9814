#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "page/picture_formats.h"

namespace platform::page {
namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    std::size_t left = reader->bytes.size() - reader->position;
    std::size_t n = wanted < 0 ? 0 : std::min<std::size_t>(left, static_cast<std::size_t>(wanted));
    std::memcpy(out, reader->bytes.data() + reader->position, n);
    reader->position += n;
    return static_cast<int>(n);
}

bool fitsOnPage(std::int64_t width, std::int64_t height, const common::PictureLimits& limits) {
    return width > 0 && height > 0 && limits.fits(width, height);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Reads the first frame onto a canvas of the logical screen; the rest of the file is not read,
// as a still picture of an animation shows its first frame.
std::optional<common::Picture> firstFrame(GifFileType* gif, const common::PictureLimits& limits) {
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return std::nullopt;
        if (type == TERMINATE_RECORD_TYPE) return std::nullopt;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return std::nullopt;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 1) ? block[4] : -1;
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return std::nullopt;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return std::nullopt;
        const GifImageDesc& frame = gif->Image;
        if (!fitsOnPage(frame.Width, frame.Height, limits)) return std::nullopt;
        std::int64_t width = gif->SWidth, height = gif->SHeight;
        if (width <= 0 || height <= 0) {
            width = std::int64_t(frame.Left) + frame.Width;
            height = std::int64_t(frame.Top) + frame.Height;
        }
        if (!fitsOnPage(width, height, limits)) return std::nullopt;
        const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!colours) return std::nullopt;

        common::Picture picture(static_cast<int>(width), static_cast<int>(height));
        std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
        auto putLine = [&](int y) {
            int py = frame.Top + y;
            if (py >= picture.height()) return;
            common::Colour* row = picture.row(py);
            for (int x = 0; x < frame.Width; ++x) {
                int px = frame.Left + x;
                if (px >= picture.width()) break;
                int index = line[static_cast<std::size_t>(x)];
                if (index == transparent) continue;
                if (index >= colours->ColorCount) {
                    row[px] = common::kBlack;
                    continue;
                }
                const GifColorType& c = colours->Colors[index];
                row[px] = c.Red | (c.Green << 8) | (c.Blue << 16);
            }
        };
        if (frame.Interlace) {
            static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < frame.Height; y += step[pass]) {
                    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return std::nullopt;
                    putLine(y);
                }
        } else {
            for (int y = 0; y < frame.Height; ++y) {
                if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return std::nullopt;
                putLine(y);
            }
        }
        return picture;
    }
}

}  // namespace

// The logical screen, which the first frame is drawn on; a file that gives none is as large as
// its first frame reaches.
std::optional<PictureSize> gifSize(std::span<const std::uint8_t> bytes) {
    auto le16 = [&](std::size_t at) { return std::int64_t{bytes[at]} | std::int64_t{bytes[at + 1]} << 8; };
    if (bytes.size() < 13) return std::nullopt;
    if (le16(6) > 0 && le16(8) > 0) return PictureSize{le16(6), le16(8)};
    std::size_t at = 13;
    if (bytes[10] & 0x80) at += 3u << ((bytes[10] & 7) + 1);  // the global palette
    while (at < bytes.size() && bytes[at] == 0x21) {            // extensions: label, sub-blocks
        at += 2;
        while (at < bytes.size() && bytes[at] != 0) at += bytes[at] + 1u;
        ++at;
    }
    if (at + 9 > bytes.size() || bytes[at] != 0x2C) return std::nullopt;
    return PictureSize{le16(at + 1) + le16(at + 5), le16(at + 3) + le16(at + 7)};
}

std::optional<common::Picture> decodeGif(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits) {
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &error));
    if (!gif) return std::nullopt;
    if (!limits.fits(gif->SWidth, gif->SHeight)) return std::nullopt;
    return firstFrame(gif.get(), limits);
}

}  // namespace platform::page
