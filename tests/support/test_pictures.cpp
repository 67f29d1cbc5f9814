/*
 * Turns a common::Picture into PNG, GIF, WebP, JPEG or BMP bytes in a std::string, with no
 * temporary file. The PNG, WebP and JPEG encoders first flatten the picture through rgb(), while
 * the GIF encoder maps pixels to palette indexes and the BMP one hands over to common::writeBmp.
 * Other functions assemble PNG and GIF bytes by hand, either to claim any size in the header or to
 * make a huge picture without holding its pixels. No state is kept between calls.
 */
#include "tests/support/test_pictures.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "common/bmp.h"

namespace testpictures {
namespace {
// A Colour holds red in its lowest byte, then green, then blue: 0x336699 is red 0x99, green 0x66,
// blue 0x33.
std::uint8_t red(common::Colour c) { return c & 0xFF; }
std::uint8_t green(common::Colour c) { return (c >> 8) & 0xFF; }
std::uint8_t blue(common::Colour c) { return (c >> 16) & 0xFF; }

// Rows go top to bottom with no padding between them, so the encoders can use width * 3 or width *
// 4 as the row length. A 7 x 5 picture gives 105 bytes, or 140 with the constant opaque alpha.
std::vector<std::uint8_t> rgb(const common::Picture& p, bool alpha) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            common::Colour c = p.pixel(x, y);
            out.insert(out.end(), {red(c), green(c), blue(c)});
            if (alpha) out.push_back(255);
        }
    return out;
}

// Appends four bytes, highest first, as PNG wants its lengths, sizes and checksums: 13 becomes 00
// 00 00 0D.
void putBigEndian(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}
}  // namespace

common::Picture samplePicture(int width, int height) {
    static const common::Colour colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x336699, 0x808080};
    common::Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.setPixel(x, y, colours[(x * 3 + y) % 7]);
    return p;
}

common::Picture gradient(int width, int height) {
    common::Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, static_cast<common::Colour>((x * 7) & 0xFF) | ((y * 13) & 0xFF) << 8 | ((x + y) & 0xFF) << 16);
    return p;
}

std::string encodePng(const common::Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width();
    image.height = picture.height();
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels = rgb(picture, false);
    png_alloc_size_t size = 0;
    // With no buffer, libpng only works out the size needed; the second call does the writing. The
    // row stride of 0 means tightly packed rows, which is what rgb() makes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("png size");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("png write");
    // The second call sets size to the bytes really written, so the string is cut to that.
    out.resize(size);
    return out;
}

std::string encodeGif(const common::Picture& picture, bool interlaced) {
    // Collects the distinct colours first; the 0 is a placeholder until the indexes are given out
    // below, in ascending order of colour value.
    std::map<common::Colour, int> palette;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) palette.emplace(picture.pixel(x, y), 0);
    // A GIF pixel is one byte, so a palette ends at 256 entries. The check comes before any giflib
    // object exists, so the throw leaves nothing to free.
    if (palette.size() > 256) throw std::runtime_error("gif: too many colours");
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    int n = 0;
    for (auto& [colour, index] : palette) {
        index = n;
        map->Colors[n++] = GifColorType{red(colour), green(colour), blue(colour)};
    }
    std::string out;
    int error = 0;
    // giflib hands its output to this callback, which finds the string through UserData. Returning
    // size reports that everything was taken. The string must live until EGifCloseFile, which
    // still writes the end of the file.
    GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* data, int size) {
        static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), size);
        return size;
    }, &error);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, picture.width(), picture.height(), 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, picture.width(), picture.height(), interlaced, nullptr);
    std::vector<GifPixelType> line(picture.width());
    auto putRow = [&](int y) {
        for (int x = 0; x < picture.width(); ++x) line[x] = static_cast<GifPixelType>(palette[picture.pixel(x, y)]);
        EGifPutLine(gif, line.data(), picture.width());
    };
    if (interlaced) {
        // giflib writes lines in the order it gets them, so the four interlace passes are made
        // here. Five rows go out as 0, 4, 2, 1, 3.
        static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < picture.height(); y += step[pass]) putRow(y);
    } else {
        for (int y = 0; y < picture.height(); ++y) putRow(y);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

std::string encodeWebpLossless(const common::Picture& picture) {
    // Alpha is 255 throughout because the simple lossless encoder may change the colour of fully
    // transparent pixels.
    std::vector<std::uint8_t> pixels = rgb(picture, true);
    std::uint8_t* output = nullptr;
    std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), picture.width(), picture.height(), picture.width() * 4, &output);
    std::string out(reinterpret_cast<char*>(output), size);
    WebPFree(output);
    return out;
}

std::string encodeJpeg(const common::Picture& picture, int quality) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate one itself and store its address and
    // length in these two variables. They are final only after jpeg_finish_compress, and the
    // buffer is the caller's to free.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = picture.width();
    c.image_height = picture.height();
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes afterwards
    // because the defaults would overwrite it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> pixels = rgb(picture, false);
    // jpeg_write_scanlines advances next_scanline itself, which both ends the loop and picks the
    // next row.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = pixels.data() + c.next_scanline * picture.width() * 3;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string encodeBmp(const common::Picture& picture) {
    std::vector<std::uint8_t> bytes = common::writeBmp(picture);
    return std::string(bytes.begin(), bytes.end());
}

std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string ihdr = "IHDR";
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    // The length is given explicitly because a string made from the bare literal would stop at its
    // first zero byte.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    std::string out = "\x89PNG\r\n\x1a\n";
    // A chunk's length counts only its data, here 4 + 4 + 5 = 13, while its checksum also covers
    // the four letters of the type.
    putBigEndian(out, 13);
    out += ihdr;
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), ihdr.size())));
    // A little image data, so that a reader that trusts the header would go on to allocate.
    std::string idat = "IDAT" + std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
    putBigEndian(out, 9);
    out += idat;
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(idat.data()), idat.size())));
    return out;
}

std::string largePng(std::uint32_t width, std::uint32_t height, std::uint8_t grey) {
    // Takes the type and data as one string, since the checksum covers both, and leaves the four
    // type letters out of the length: "IEND" alone gives length 0.
    auto chunk = [](std::string& out, const std::string& typeAndData) {
        putBigEndian(out, static_cast<std::uint32_t>(typeAndData.size() - 4));
        out += typeAndData;
        putBigEndian(out, static_cast<std::uint32_t>(
                              crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), typeAndData.size())));
    };
    std::string ihdr = "IHDR";
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey
    // Rows of one grey, each with filter 0, compressed in one stream.
    std::string row(1 + static_cast<std::size_t>(width), static_cast<char>(grey));
    row[0] = 0;
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    std::string idat = "IDAT";
    // Only one row and this output buffer are held uncompressed or in transit, so memory does not
    // grow with the raw picture, which is 64 MiB of grey for 8192 x 8192.
    std::vector<unsigned char> buffer(1 << 16);
    for (std::uint32_t y = 0; y < height; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row ends the stream; the earlier ones let zlib keep data back, so a row
        // may yield no output at all.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more is waiting, so deflate runs again until it
        // leaves room. By then the row is used up, and next_in can point at its start again.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            idat.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, ihdr);
    chunk(out, idat);
    chunk(out, "IEND");
    return out;
}

std::string base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        // Missing bytes count as zero. The cast keeps bytes above 127 from being sign-extended
        // over the earlier ones.
        for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        // n input bytes give n + 1 symbols and the rest is padding: "M" (0x4D) makes the indexes
        // 19 and 16, so "TQ==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? alphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::string gifClaiming(std::uint16_t width, std::uint16_t height) {
    std::string out = "GIF89a";
    // GIF stores sizes low byte first, unlike PNG: 800 (0x0320) is written as 20 03.
    out += static_cast<char>(width & 0xFF);
    out += static_cast<char>(width >> 8);
    out += static_cast<char>(height & 0xFF);
    out += static_cast<char>(height >> 8);
    out += std::string("\x80\x00\x00", 3);                  // global palette of 2 colours
    out += std::string("\x00\x00\x00\xff\xff\xff", 6);
    out += ",";                                              // image descriptor, whole screen
    out += std::string("\x00\x00\x00\x00", 4);
    out += static_cast<char>(width & 0xFF);
    out += static_cast<char>(width >> 8);
    out += static_cast<char>(height & 0xFF);
    out += static_cast<char>(height >> 8);
    out += std::string("\x00\x02\x02\x44\x01\x00;", 7);    // a tiny LZW block, then the end
    return out;
}

}  // namespace testpictures
