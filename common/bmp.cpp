#include "common/bmp.h"

#include <cstring>
#include <fstream>

#include "common/error.h"
#include "common/regular_file.h"

namespace common {
namespace {

[[noreturn]] void invalid() { throw Error(kBitmapNotValid); }

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t s32(const std::uint8_t* p) { return static_cast<std::int32_t>(u32(p)); }

void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}

enum : std::uint32_t { kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6 };

}  // namespace

Picture readBmp(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
    const std::size_t size = bytes.size();
    const std::uint8_t* d = bytes.data();
    // 26 bytes hold the file header and the smallest info header, so the fixed offsets up to d +
    // 25 can be read before the header's size is known.
    if (size < 14 + 12 || d[0] != 'B' || d[1] != 'M') invalid();
    const std::uint32_t dataOffset = u32(d + 10);
    const std::uint32_t headerSize = u32(d + 14);

    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    unsigned planes = 0;
    unsigned bpp = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t coloursUsed = 0;
    std::size_t paletteEntrySize = 4;
    std::size_t afterHeader = 14 + static_cast<std::size_t>(headerSize);

    // This header has unsigned 16-bit sizes, no compression field and palette entries of three
    // bytes, so rows are bottom-up and compression stays kBiRgb.
    if (headerSize == 12) {  // BITMAPCOREHEADER
        width = u16(d + 18);
        height = u16(d + 20);
        planes = u16(d + 22);
        bpp = u16(d + 24);
        paletteEntrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
               headerSize == 124) {  // BITMAPINFOHEADER, V2, V3, V4, V5
        if (size < afterHeader) invalid();
        width = s32(d + 18);
        const std::int32_t h = s32(d + 22);
        topDown = h < 0;
        // Widened before the sign changes, since -2147483648 has no positive 32-bit counterpart.
        height = topDown ? -static_cast<std::int64_t>(h) : h;
        planes = u16(d + 26);
        bpp = u16(d + 28);
        compression = u32(d + 30);
        coloursUsed = u32(d + 46);
    } else {
        invalid();
    }
    if (size < afterHeader) invalid();
    if (planes != 1) invalid();
    // Also refuses a negative width, and keeps both sides within int for the casts below. This
    // must come before the Picture is allocated.
    if (!limits.fits(width, height)) invalid();

    switch (bpp) {
        case 1: case 4: case 8: case 24: case 32: break;
        default: invalid();
    }

    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        // Only the standard 32-bit layout (8 bits each of blue, green, red, in that byte order).
        if (bpp != 32 || headerSize == 12) invalid();
        // The masks start at byte 54 in either case: right behind a 40-byte header, or as fields
        // inside a longer one.
        std::size_t maskAt = 14 + 40;
        if (headerSize == 40) {
            // Behind a 40-byte header the masks are extra bytes, so the earliest place for pixels
            // moves from 54 to 66, or to 70 with an alpha mask. The alpha mask itself is not
            // compared.
            afterHeader += compression == kBiAlphaBitfields ? 16 : 12;
            if (size < afterHeader) invalid();
        }
        if (u32(d + maskAt) != 0x00FF0000u || u32(d + maskAt + 4) != 0x0000FF00u ||
            u32(d + maskAt + 8) != 0x000000FFu) {
            invalid();
        }
    } else if (compression != kBiRgb) {
        invalid();
    }

    // The palette of a picture of 8 bits or fewer per pixel.
    Colour palette[256];
    std::size_t paletteSize = 0;
    if (bpp <= 8) {
        const std::size_t maxColours = std::size_t{1} << bpp;
        paletteSize = coloursUsed == 0 ? maxColours : coloursUsed;
        // Keeps the loop below inside palette, which has 256 entries, and the byte count small.
        if (paletteSize > maxColours) invalid();
        const std::size_t paletteBytes = paletteSize * paletteEntrySize;
        // The subtraction cannot wrap, because size was already checked against afterHeader.
        if (size - afterHeader < paletteBytes) invalid();
        for (std::size_t i = 0; i < paletteSize; ++i) {
            const std::uint8_t* e = d + afterHeader + i * paletteEntrySize;
            // Entries are stored blue, green, red; a fourth byte, where there is one, is ignored.
            palette[i] = rgb(e[2], e[1], e[0]);
        }
        // Indexes beyond the palette read as black (as the system's bitmap functions show them).
        for (std::size_t i = paletteSize; i < 256; ++i) palette[i] = kBlack;
    }

    // The pixel rows, each padded to a multiple of four bytes, must all be inside the file.
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
    const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(height);
    // dataOffset is compared with size before the subtraction, which would otherwise wrap to a
    // huge value and let a short file pass.
    if (dataOffset < afterHeader || dataOffset > size || size - dataOffset < pixelBytes) invalid();

    Picture picture(static_cast<int>(width), static_cast<int>(height));
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = d + dataOffset + rowBytes * static_cast<std::uint64_t>(row);
        // In a bottom-up file of 10 rows, row 0 of the file lands in picture row 9.
        Colour* dst = picture.row(topDown ? row : h - 1 - row);
        switch (bpp) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads src[1] shifted right by 5.
                for (int x = 0; x < w; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                // The left pixel of each pair is the high half of the byte: x = 3 takes the low
                // half of src[1].
                for (int x = 0; x < w; ++x) dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                break;
            case 8:
                for (int x = 0; x < w; ++x) dst[x] = palette[src[x]];
                break;
            case 24:
                for (int x = 0; x < w; ++x, src += 3) dst[x] = rgb(src[2], src[1], src[0]);
                break;
            case 32:
                // The fourth byte is skipped, so alpha has no effect on the colour.
                for (int x = 0; x < w; ++x, src += 4) dst[x] = rgb(src[2], src[1], src[0]);
                break;
        }
    }
    return picture;
}

Picture readBmpFile(const std::string& path) {
    const RegularFileRead file = readRegularFile(path, PictureLimits{}.maxFileBytes());
    if (!file.ok()) invalid();
    return readBmp(file.data());
}

std::vector<std::uint8_t> writeBmp(const Picture& picture) {
    const std::uint32_t w = static_cast<std::uint32_t>(picture.width());
    const std::uint32_t h = static_cast<std::uint32_t>(picture.height());
    // Rounds up to whole four-byte groups: a width of 5 needs 120 bits, (120 + 31) / 32 = 4, so 16
    // bytes with one of padding.
    const std::size_t rowBytes = ((static_cast<std::size_t>(w) * 24 + 31) / 32) * 4;
    const std::size_t pixelBytes = rowBytes * h;
    const std::size_t headers = 14 + 40;
    // The zero fill supplies the row padding and the header fields not set below.
    std::vector<std::uint8_t> out(headers + pixelBytes, 0);
    std::uint8_t* d = out.data();
    d[0] = 'B';
    d[1] = 'M';
    put32(d + 2, static_cast<std::uint32_t>(out.size()));
    put32(d + 10, static_cast<std::uint32_t>(headers));
    put32(d + 14, 40);
    put32(d + 18, w);
    put32(d + 22, h);  // positive: bottom-up rows
    put16(d + 26, 1);
    put16(d + 28, 24);
    put32(d + 30, kBiRgb);
    put32(d + 34, static_cast<std::uint32_t>(pixelBytes));
    put32(d + 38, 3780);  // 96 dots per inch
    put32(d + 42, 3780);
    for (std::uint32_t y = 0; y < h; ++y) {
        // The top picture row goes last in the file, matching the positive height.
        std::uint8_t* dst = d + headers + rowBytes * (h - 1 - y);
        const Colour* src = picture.row(static_cast<int>(y));
        for (std::uint32_t x = 0; x < w; ++x, dst += 3) {
            const Colour c = src[x];
            dst[0] = static_cast<std::uint8_t>(c >> 16);  // blue
            dst[1] = static_cast<std::uint8_t>(c >> 8);   // green
            dst[2] = static_cast<std::uint8_t>(c);        // red
        }
    }
    return out;
}

void writeBmpFile(const std::string& path, const Picture& picture) {
    // Encoded before the file is opened, so a failure here does not truncate an existing file.
    const std::vector<std::uint8_t> bytes = writeBmp(picture);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("Cannot create file \"" + path + "\"");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check after it also sees errors that only appear
    // then.
    out.close();
    if (!out) throw Error("Cannot write file \"" + path + "\"");
}

}  // namespace common
