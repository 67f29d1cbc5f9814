/*
 * Feeds the JPEG decoder files that libjpeg encodes in memory from pictures painted here, then
 * compares the decoded pixels with the source. Flat quadrants serve the colour tests, which sample
 * quadrant centres; a finely checked picture gives the damage tests long entropy data to cut or
 * overwrite. The refusal tests copy the target beforehand and compare it after the failed call, so
 * a decoder that writes before it is sure of success is caught. Colours are packed with red in the
 * lowest byte.
 */
#include "common/jpeg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <jpeglib.h>

using common::Colour;
using common::Picture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes with libjpeg itself: components 3 (RGB from the picture), 1 (grey from the red byte)
// or 4 (Adobe CMYK, inverted, from 255 - RGB with no black ink).
Bytes encode(const Picture& p, int components, int quality = 95, bool progressive = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be set before jpeg_create_compress, which reports its own failures
    // through it. The standard one ends the process on a fatal error, so a failed encode never
    // returns a partial file.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer and replaces it as the output grows; buffer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(p.width());
    c.image_height = static_cast<JDIMENSION>(p.height());
    c.input_components = components;
    c.in_color_space = components == 3 ? JCS_RGB : components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
    // The defaults depend on in_color_space, so that is set first; they also reset quality and
    // scan layout, so those calls follow. For CMYK input they keep four components and turn on the
    // Adobe marker.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> line(static_cast<std::size_t>(p.width()) * components);
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const Colour v = p.pixel(x, y);
            const int r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
            JSAMPLE* s = &line[static_cast<std::size_t>(x) * components];
            if (components == 3) { s[0] = r; s[1] = g; s[2] = b; }
            else if (components == 1) { s[0] = r; }
            else { s[0] = r; s[1] = g; s[2] = b; s[3] = 255; }  // inverted C, M, Y and no K
        }
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Destroying the compressor leaves the memory buffer to the caller, so the bytes are copied
    // out and the buffer is then released with free.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Four flat quadrants: red, green, blue, white.
Picture quadrants(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, y < h / 2 ? (x < w / 2 ? 0x0000FF : 0x00FF00) : (x < w / 2 ? 0xFF0000 : 0xFFFFFF));
    return p;
}

// Sizes are checked first so that both pixel reads stay in range. A failed ASSERT returns from
// this helper only; the calling test is marked failed but carries on.
void expectNear(const Picture& got, const Picture& want, int tolerance) {
    ASSERT_EQ(got.width(), want.width());
    ASSERT_EQ(got.height(), want.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = (got.pixel(x, y) >> shift) & 0xFF, b = (want.pixel(x, y) >> shift) & 0xFF;
                ASSERT_LE(std::abs(a - b), tolerance) << x << "," << y << " channel " << shift / 8;
            }
}

// Away from the quadrant edges (chroma subsampling blurs them).
Picture centres(const Picture& p) {
    // One sample from the middle of each quadrant: for 64x48 these are (16,12), (48,12), (16,36)
    // and (48,36).
    Picture out(4, 1);
    const int w = p.width(), h = p.height();
    out.setPixel(0, 0, p.pixel(w / 4, h / 4));
    out.setPixel(1, 0, p.pixel(3 * w / 4, h / 4));
    out.setPixel(2, 0, p.pixel(w / 4, 3 * h / 4));
    out.setPixel(3, 0, p.pixel(3 * w / 4, 3 * h / 4));
    return out;
}

TEST(Jpeg, DecodesColourAtFullSize) {
    const Picture source = quadrants(64, 48);
    Picture out;
    ASSERT_TRUE(common::decodeJpeg(encode(source, 3), out));
    EXPECT_EQ(out.width(), 64);
    EXPECT_EQ(out.height(), 48);
    expectNear(centres(out), centres(source), 6);
    EXPECT_EQ(out.pixel(0, 0) >> 24, 0u);  // top byte clear
}

TEST(Jpeg, DecodesProgressive) {
    const Picture source = quadrants(40, 40);
    Picture out;
    ASSERT_TRUE(common::decodeJpeg(encode(source, 3, 90, true), out));
    expectNear(centres(out), centres(source), 8);
}

TEST(Jpeg, GreyBecomesRgb) {
    Picture source(16, 16);
    // The edge at x = 8 falls on a boundary of JPEG's 8x8 blocks, so each block is flat. That is
    // why the whole picture can be compared below, not just sampled points.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) source.setPixel(x, y, x < 8 ? 0x404040 : 0xC0C0C0);
    Picture out;
    ASSERT_TRUE(common::decodeJpeg(encode(source, 1, 100), out));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Colour c = out.pixel(x, y);
            EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF);
            EXPECT_EQ(c & 0xFF, (c >> 16) & 0xFF);
        }
    expectNear(out, source, 3);
}

// The fourth sample is 255, meaning no black ink in the inverted form. A decoder that read the
// samples as plain ink amounts would take it for full black and darken every quadrant.
TEST(Jpeg, AdobeCmykBecomesRgb) {
    const Picture source = quadrants(32, 32);
    Picture out;
    ASSERT_TRUE(common::decodeJpeg(encode(source, 4), out));
    expectNear(centres(out), centres(source), 6);
}

TEST(Jpeg, FailureLeavesTargetUntouched) {
    Picture target(3, 2);
    target.setPixel(1, 1, 0x123456);
    const Picture before = target;
    const Bytes good = encode(quadrants(32, 32), 3);
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    EXPECT_FALSE(common::decodeJpeg(Bytes{}, target));
    EXPECT_FALSE(common::decodeJpeg(garbage, target));
    EXPECT_FALSE(common::decodeJpeg(Bytes(good.begin(), good.begin() + 100), target));  // cut in the headers
    Bytes noStart = good;
    // Only the second byte of the marker changes; the rest of the file is intact, so the refusal
    // comes from the missing start marker alone.
    noStart[1] = 0x00;  // SOI marker destroyed
    EXPECT_FALSE(common::decodeJpeg(noStart, target));
    EXPECT_EQ(target, before);
    EXPECT_FALSE(common::decodeJpegFile("/nonexistent/zorvex/x.jpg", target));
    EXPECT_EQ(target, before);
}

// A busy picture, so that its entropy data is long and a cut lands inside it.
Picture stripes(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, ((x / 3 + y / 5) % 2) ? 0x202020 : 0xF0E0D0);
    // Cells are 3 wide and 5 high: (3,0) gives 1 and is dark, (3,5) gives 2 and is light. Being
    // narrower than 8 pixels, they put both colours in each full 8x8 block.
    return p;
}

// Where the entropy data of the (first) scan starts: after the start-of-scan header.
std::size_t scanStart(const Bytes& b) {
    // The two bytes after FF DA are a big-endian length that counts itself but not the marker.
    // With the marker at 600 and a length of 12, the data starts at 614. Zero means no scan was
    // found.
    for (std::size_t i = 2; i + 4 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) return i + 2 + ((b[i + 2] << 8) | b[i + 3]);
    return 0;
}

// apply is a plain function pointer, so the lambdas given for it must not capture anything.
struct Damage {
    const char* name;
    bool progressive;
    // Returns the damaged file.
    Bytes (*apply)(const Bytes& good);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Damage's namespace;
// otherwise failures would print the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// A file whose picture data ends early or is broken is refused: the decoder's stand-in for the
// missing part is a flat area, which the tool would draw as one huge stroke.
class DamagedJpeg : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedJpeg, IsRefusedAndLeavesTargetUntouched) {
    const Bytes good = encode(stripes(200, 160), 3, 90, GetParam().progressive);
    Picture check;
    // The undamaged file must decode first, so that the refusal below can be put down to the
    // damage.
    ASSERT_TRUE(common::decodeJpeg(good, check));
    Picture target(2, 2);
    const Picture before = target;
    EXPECT_FALSE(common::decodeJpeg(GetParam().apply(good), target));
    EXPECT_EQ(target, before);
}

// The closing lambda turns Damage::name into the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Jpeg, DamagedJpeg,
    ::testing::Values(
        Damage{"CutInTheMiddleOfTheScan", false,
               [](const Bytes& g) { return Bytes(g.begin(), g.begin() + static_cast<long>((scanStart(g) + g.size()) / 2)); }},
        Damage{"CutJustAfterTheScanStarts", false,
               [](const Bytes& g) { return Bytes(g.begin(), g.begin() + static_cast<long>(scanStart(g) + 16)); }},
        Damage{"ProgressiveCutBeforeTheLastScans", true,
               [](const Bytes& g) { return Bytes(g.begin(), g.begin() + static_cast<long>(g.size() * 2 / 3)); }},
        Damage{"StrayMarkerInsideTheScan", false,
               [](const Bytes& g) {
                   Bytes b = g;
                   const std::size_t at = (scanStart(b) + b.size()) / 2;
                   // In entropy data a literal FF is followed by 00, so FF D9 reads as a marker.
                   // The file keeps its length, so a check of size or of the final bytes would not
                   // notice.
                   b[at] = 0xFF;
                   b[at + 1] = 0xD9;  // an end-of-image marker halfway through the data
                   return b;
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(Jpeg, MissingOnlyTheEndMarkerStillDecodesWhole) {
    const Picture source = stripes(64, 48);
    const Bytes good = encode(source, 3, 100);
    Picture whole, cut;
    ASSERT_TRUE(common::decodeJpeg(good, whole));
    // Dropping the last two bytes removes just the FF D9 end marker. The entropy data is complete,
    // so the result must equal the whole decode exactly, with no tolerance.
    ASSERT_TRUE(common::decodeJpeg(Bytes(good.begin(), good.end() - 2), cut));
    EXPECT_EQ(cut, whole);
}

// Finds the start-of-frame marker and rewrites the picture's height there.
void setHeight(Bytes& b, unsigned height) {
    for (std::size_t i = 2; i + 9 < b.size(); ++i) {
        // C0 marks a baseline frame and C2 a progressive one. Marker, length and precision take
        // five bytes, so the height sits at i + 5, high byte first: 40000 is stored as 9C 40.
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            b[i + 5] = static_cast<std::uint8_t>(height >> 8);
            b[i + 6] = static_cast<std::uint8_t>(height);
            return;
        }
    }
    FAIL() << "no SOF";
}

TEST(Jpeg, AbsurdDimensionsRefusedBeforeAllocating) {
    Picture target(1, 1);
    const Picture before = target;
    Bytes b = encode(quadrants(16, 16), 3);
    setHeight(b, 40000);  // above 32768
    EXPECT_FALSE(common::decodeJpeg(b, target));
    EXPECT_EQ(target, before);
    common::PictureLimits small;
    // 16x16 is 256 pixels, so a limit of 255 refuses the picture and 256 below accepts it: the
    // limit is inclusive.
    small.maxPixels = 255;
    EXPECT_FALSE(common::decodeJpeg(encode(quadrants(16, 16), 3), target, small));
    EXPECT_EQ(target, before);
    small.maxPixels = 256;
    EXPECT_TRUE(common::decodeJpeg(encode(quadrants(16, 16), 3), target, small));
}

TEST(Jpeg, TruncatedScanStillDecodesOrFailsCleanly) {
    const Bytes good = encode(quadrants(64, 64), 3);
    // Whatever libjpeg makes of a cut-off scan, it must come back (it pads missing data).
    for (std::size_t n = good.size() / 2; n < good.size(); n += 37) {
        Picture t;
        const bool ok = common::decodeJpeg(Bytes(good.begin(), good.begin() + n), t);
        // Either result is accepted at each cut; a true one must still carry the width from the
        // header.
        if (ok) {
            EXPECT_EQ(t.width(), 64);
        }
    }
}

TEST(Jpeg, ReadsFile) {
    const auto path = std::filesystem::temp_directory_path() / ("zorvex_jpeg_" + std::to_string(::getpid()) + ".jpg");
    const Bytes b = encode(quadrants(8, 8), 3);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is decoded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    Picture out;
    EXPECT_TRUE(common::decodeJpegFile(path.string(), out));
    EXPECT_EQ(out.width(), 8);
    std::filesystem::remove(path);
}

}  // namespace
