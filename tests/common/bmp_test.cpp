/*
 * Checks the BMP reader against files assembled byte by byte, and the writer against both a fixed
 * byte layout and the reader. Fixture turns a description of header, palette and rows into file
 * bytes, and pictureOf builds the picture that reading them must give, so the reading tests do not
 * depend on the writer. The refusal tests go the other way: they start from a small file that
 * reads well, damage or shorten it, and expect common::Error.
 */
#include "common/bmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <random>

#include "common/error.h"

using common::Colour;
using common::Picture;
using common::readBmp;
using common::writeBmp;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits with the low byte first and drops the rest, which put32 relies on for its
// lower half. The buffer must already reach past the last byte written, as nothing here grows it.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// Red lies in the lowest byte, so rgb(1, 2, 3) is 0x030201. Each part must be within 0 to 255, or
// it spills into its neighbour.
Colour rgb(int r, int g, int b) { return static_cast<Colour>(r | (g << 8) | (b << 16)); }

// A BMP file built by hand: headerSize 12 (core), 40, 108 or 124; rows given top row first as
// raw bytes without padding; the builder pads them and stores them bottom-up unless topDown.
struct Fixture {
    int headerSize = 40;
    int width = 0;
    int height = 0;
    int bpp = 24;
    bool topDown = false;
    std::uint32_t compression = 0;
    std::vector<Colour> palette;     // written as B, G, R(, 0)
    std::uint32_t coloursUsed = 0;   // 0: the full palette
    std::vector<Bytes> rows;         // top row first
    std::vector<std::uint32_t> masks;  // BI_BITFIELDS masks after a 40-byte header

    Bytes build() const {
        // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31)
        // / 32 = 3 words, so 12 bytes hold 9 bytes of pixels.
        const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
        // Palette entries take three bytes after a core header and four after the others, where
        // the fourth stays zero.
        const std::size_t entry = headerSize == 12 ? 3 : 4;
        // The masks lie between a 40-byte header and the palette, so they push both the palette
        // and the pixels back; with other header sizes they take no room.
        const std::size_t afterHeader = 14 + headerSize + (headerSize == 40 ? masks.size() * 4 : 0);
        const std::size_t offset = afterHeader + palette.size() * entry;
        // The zero fill supplies the row padding and every header field not set below. The size
        // follows the rows given, not the height field.
        Bytes b(offset + rowBytes * rows.size(), 0);
        b[0] = 'B';
        b[1] = 'M';
        put32(b, 2, static_cast<std::uint32_t>(b.size()));
        put32(b, 10, static_cast<std::uint32_t>(offset));
        put32(b, 14, headerSize);
        if (headerSize == 12) {
            put16(b, 18, width);
            put16(b, 20, height);
            put16(b, 22, 1);
            put16(b, 24, bpp);
        } else {
            put32(b, 18, static_cast<std::uint32_t>(width));
            // A negative height marks rows stored top first: a height of 2 is written as -2, that
            // is 0xFFFFFFFE.
            put32(b, 22, static_cast<std::uint32_t>(topDown ? -height : height));
            put16(b, 26, 1);
            put16(b, 28, bpp);
            put32(b, 30, compression);
            put32(b, 46, coloursUsed);
            // Offset 54 is the 14-byte file header plus the 40-byte info header.
            for (std::size_t i = 0; i < masks.size(); ++i) put32(b, 54 + 4 * i, masks[i]);
        }
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const Colour c = palette[i];
            b[afterHeader + i * entry] = static_cast<std::uint8_t>(c >> 16);
            b[afterHeader + i * entry + 1] = static_cast<std::uint8_t>(c >> 8);
            b[afterHeader + i * entry + 2] = static_cast<std::uint8_t>(c);
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Bottom-up files hold the last row first: of two rows, row 0 goes to stored place 1
            // and row 1 to place 0.
            const std::size_t stored = topDown ? r : rows.size() - 1 - r;
            std::copy(rows[r].begin(), rows[r].end(), b.begin() + offset + stored * rowBytes);
        }
        return b;
    }
};

// Takes the colours from left to right, top row first. The list must hold at least w * h of them,
// since the iterator is not checked against its end.
Picture pictureOf(int w, int h, std::initializer_list<Colour> pixels) {
    Picture p(w, h);
    auto it = pixels.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, *it++);
    return p;
}

const Colour kRed = rgb(255, 0, 0), kGreen = rgb(0, 255, 0), kBlue = rgb(0, 0, 255);
const Colour kK = common::kBlack, kW = common::kWhite;

// Every bit depth, both row orders: the same 3 x 2 expectation.
class BmpDepths : public ::testing::TestWithParam<std::tuple<int, bool, int>> {};

TEST_P(BmpDepths, ReadsHandWrittenFixture) {
    const auto [bpp, topDown, headerSize] = GetParam();
    Fixture f;
    f.headerSize = headerSize;
    f.width = 3;
    f.height = 2;
    f.bpp = bpp;
    f.topDown = topDown;
    Picture expected;
    switch (bpp) {
        case 1:
            f.palette = {kK, kW};
            // The leftmost pixel is the highest bit: 101 reads as white, black, white and 010 as
            // the reverse; the five low bits are filler.
            f.rows = {{0b10100000}, {0b01000000}};
            expected = pictureOf(3, 2, {kW, kK, kW, kK, kW, kK});
            break;
        case 4:
            f.palette.assign(16, kK);
            f.palette[1] = kRed;
            f.palette[2] = kGreen;
            f.palette[15] = kBlue;
            // The high half of a byte is the left pixel: 0x12, 0xF0 gives indices 1, 2 and 15, and
            // the last half byte is unused.
            f.rows = {{0x12, 0xF0}, {0xF2, 0x10}};
            expected = pictureOf(3, 2, {kRed, kGreen, kBlue, kBlue, kGreen, kRed});
            break;
        case 8:
            // A full palette of white makes index 1 in the second row a valid entry that differs
            // from the black of index 0.
            f.palette.assign(256, kW);
            f.palette[0] = kK;
            f.palette[7] = rgb(1, 2, 3);
            f.palette[255] = kBlue;
            f.rows = {{7, 255, 0}, {0, 7, 1}};
            expected = pictureOf(3, 2, {rgb(1, 2, 3), kBlue, kK, kK, rgb(1, 2, 3), kW});
            break;
        case 24:
            f.rows = {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {3, 2, 1, 0, 0, 0, 255, 255, 255}};
            expected = pictureOf(3, 2, {kRed, kGreen, kBlue, rgb(1, 2, 3), kK, kW});
            break;
        case 32:
            // The fourth byte of each pixel varies between 9, 0 and 255 and must not reach the
            // colour that is read.
            f.rows = {{0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9}, {3, 2, 1, 0, 0, 0, 0, 0, 255, 255, 255, 255}};
            expected = pictureOf(3, 2, {kRed, kGreen, kBlue, rgb(1, 2, 3), kK, kW});
            break;
    }
    EXPECT_EQ(readBmp(f.build()), expected);
}

// Five depths, two row orders and three header sizes make 30 cases.
INSTANTIATE_TEST_SUITE_P(InfoHeaders, BmpDepths,
                         ::testing::Combine(::testing::Values(1, 4, 8, 24, 32), ::testing::Bool(),
                                            ::testing::Values(40, 108, 124)));
// The old 12-byte core header: bottom-up only, no 32 bits per pixel.
INSTANTIATE_TEST_SUITE_P(CoreHeader, BmpDepths,
                         ::testing::Combine(::testing::Values(1, 4, 8, 24), ::testing::Values(false),
                                            ::testing::Values(12)));

TEST(Bmp, ShortPaletteAndOutOfRangeIndexReadsBlack) {
    // Documented choice: an index beyond the palette reads as black, not as a refusal.
    Fixture f;
    f.width = 3;
    f.height = 1;
    f.bpp = 8;
    f.palette = {kW, kRed};
    // The count must be stated here, because 0 would announce all 256 entries while the file holds
    // two.
    f.coloursUsed = 2;
    f.rows = {{1, 0, 200}};
    EXPECT_EQ(readBmp(f.build()), pictureOf(3, 1, {kRed, kW, kK}));
}

TEST(Bmp, Bitfields32WithStandardMasks) {
    Fixture f;
    f.width = 2;
    f.height = 1;
    f.bpp = 32;
    f.compression = 3;
    f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    f.rows = {{0, 0, 255, 0, 3, 2, 1, 0}};
    EXPECT_EQ(readBmp(f.build()), pictureOf(2, 1, {kRed, rgb(1, 2, 3)}));
    // The same masks with red and blue exchanged are refused, not read with the channels swapped.
    f.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    EXPECT_THROW(readBmp(f.build()), common::Error);
}

TEST(Bmp, RoundTripsThroughTheWriter) {
    // A fixed seed gives the same pixels in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // These widths need 1, 3, 0, 1, 1 and 0 bytes of row padding; two bytes of padding are covered
    // by the 2 x 2 layout test.
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {4, 4}, {5, 7}, {17, 3}, {64, 1}}) {
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.setPixel(x, y, rng() & 0xFFFFFF);
        const auto bytes = writeBmp(p);
        const std::size_t rowBytes = ((w * 3 + 3) / 4) * 4;
        ASSERT_EQ(bytes.size(), 54 + rowBytes * h);
        EXPECT_EQ(bytes[28], 24);                      // 24 bits per pixel
        // Byte 25 is the top byte of the height stored at 22 to 25, so its high bit is the sign.
        EXPECT_EQ(bytes[25] & 0x80, 0);                // positive height: bottom-up
        EXPECT_EQ(readBmp(bytes), p) << w << "x" << h;
    }
}

TEST(Bmp, WriterLayout) {
    // 2 x 2: bottom row first, blue-green-red bytes, each row padded to 8 bytes.
    const Picture p = pictureOf(2, 2, {kRed, kGreen, kBlue, rgb(1, 2, 3)});
    const auto b = writeBmp(p);
    ASSERT_EQ(b.size(), 54u + 16u);
    const Bytes pixels(b.begin() + 54, b.end());
    // The first eight bytes are the bottom row, blue then rgb(1, 2, 3) and two zeros; the next
    // eight are red, green and two zeros.
    EXPECT_EQ(pixels, (Bytes{255, 0, 0, 3, 2, 1, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}));
}

TEST(Bmp, FileRoundTripAndMissingFile) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zorvex_bmp_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "timu.bmp").string();
    const Picture p = pictureOf(2, 1, {kRed, kBlue});
    common::writeBmpFile(path, p);
    EXPECT_EQ(common::readBmpFile(path), p);
    try {
        common::readBmpFile((dir / "missing.bmp").string());
        FAIL();
    } catch (const common::Error& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
    // The parent directories do not exist, so the file cannot be opened and the writer has to
    // report that.
    EXPECT_THROW(common::writeBmpFile((dir / "no" / "such" / "x.bmp").string(), p), common::Error);
    std::filesystem::remove_all(dir);
}

// Refusals: each gives exactly the text "Bitmap image is not valid".
Bytes validFile() {
    // Gives 54 header bytes and two rows of 12, 78 in all, with the pixels starting right after
    // the header.
    Fixture f;
    f.width = 3;
    f.height = 2;
    f.bpp = 24;
    f.rows = {Bytes(9, 0), Bytes(9, 255)};
    return f.build();
}

// The function changes a fresh copy of the valid file in place; the text names the case in failure
// messages.
struct Refusal {
    const char* what;
    std::function<void(Bytes&)> spoil;
};

TEST(Bmp, Refusals) {
    // The edits hit the fields at 10 (data offset), 14 (header size), 18 and 22 (width, height),
    // 26 (planes), 28 (bits per pixel), 30 (compression) and 46 (colours used). One byte is enough
    // for small values, as the low byte comes first. Dropping the last byte removes only row
    // padding, and that too must be refused.
    const Refusal refusals[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"bad magic", [](Bytes& b) { b[0] = 'X'; }},
        {"truncated header", [](Bytes& b) { b.resize(30); }},
        {"truncated pixels", [](Bytes& b) { b.pop_back(); }},
        {"RLE8 compressed", [](Bytes& b) { b[30] = 1; }},
        {"JPEG compressed", [](Bytes& b) { b[30] = 4; }},
        {"bitfields at 24 bpp", [](Bytes& b) { b[30] = 3; }},
        {"zero planes", [](Bytes& b) { b[26] = 0; }},
        {"two planes", [](Bytes& b) { b[26] = 2; }},
        {"16 bpp", [](Bytes& b) { b[28] = 16; }},
        {"0 bpp", [](Bytes& b) { b[28] = 0; }},
        {"unknown header size", [](Bytes& b) { b[14] = 41; }},
        {"OS/2 64-byte header", [](Bytes& b) { b[14] = 64; }},
        {"width above 32768", [](Bytes& b) { put32(b, 18, 32769); }},
        {"height above 32768", [](Bytes& b) { put32(b, 22, 32769); }},
        {"top-down height above 32768", [](Bytes& b) { put32(b, 22, static_cast<std::uint32_t>(-32769)); }},
        {"most negative height", [](Bytes& b) { put32(b, 22, 0x80000000u); }},
        {"negative width", [](Bytes& b) { put32(b, 18, static_cast<std::uint32_t>(-3)); }},
        {"huge width and height", [](Bytes& b) { put32(b, 18, 0x7FFFFFFF); put32(b, 22, 0x7FFFFFFF); }},
        {"32768 x 32768 without data", [](Bytes& b) { put32(b, 18, 32768); put32(b, 22, 32768); }},
        {"data offset beyond the file", [](Bytes& b) { put32(b, 10, 0xFFFFFFF0u); }},
        {"data offset inside the header", [](Bytes& b) { put32(b, 10, 20); }},
        {"palette too large", [](Bytes& b) { b[28] = 8; put32(b, 46, 257); }},
        {"palette beyond the file", [](Bytes& b) { b[28] = 8; put32(b, 46, 0xFFFFFFFFu); }},
    };
    for (const Refusal& r : refusals) {
        Bytes b = validFile();
        // Reading the undamaged copy first shows that the refusal comes from the edit alone.
        ASSERT_NO_THROW(readBmp(b));
        r.spoil(b);
        try {
            readBmp(b);
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << r.what << ": accepted";
        } catch (const common::Error& e) {
            EXPECT_STREQ(e.what(), "Bitmap image is not valid") << r.what;
        }
    }
}

TEST(Bmp, EveryTruncationIsRefused) {
    const Bytes full = validFile();
    // Runs from the empty file up to one byte short, 0 to 77; the full length is left out because
    // it is valid.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const Bytes cut(full.begin(), full.begin() + n);
        EXPECT_THROW(readBmp(cut), common::Error) << n;
    }
}

}  // namespace
