// Picture loading and preparation: the named operations. The sweeps are specified pixel by
// pixel; they run on bit planes (bit_planes.h, thinning.h) and give the same pixels.
#include "drawtool/preparation/preparation.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/bmp.h"
#include "common/error.h"
#include "common/jpeg.h"
#include "common/luminance.h"
#include "drawtool/preparation/bit_planes.h"
#include "drawtool/preparation/thinning.h"

namespace drawtool {

namespace {

std::string lowerSuffix(const std::string& path) {
    // The last four characters (the whole text when shorter), ASCII letters lower-cased. The
    // path is UTF-8; characters, not bytes, are counted.
    std::size_t start = path.size();
    int characters = 0;
    while (start > 0 && characters < 4) {
        --start;
        if ((static_cast<unsigned char>(path[start]) & 0xC0) != 0x80) ++characters;
    }
    std::string suffix = path.substr(start);
    for (char& ch : suffix)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return suffix;
}

}  // namespace

void LoadPicture(DrawToolState& state, Picture& picture) {
    if (state.picturePath.empty()) return;
    const std::string suffix = lowerSuffix(state.picturePath);
    if (suffix == ".bmp" || suffix == ".jpg") {
        // Read, a folder is only "not a valid picture"; the player should learn what it is.
        std::error_code error;
        if (std::filesystem::is_directory(state.picturePath, error))
            throw common::Error("“" + state.picturePath + "”是一个文件夹，不是图片文件");
    }
    if (suffix == ".bmp") {
        picture = common::readBmpFile(state.picturePath);  // throws; the picture stays as it was
    } else if (suffix == ".jpg") {
        Picture decoded;
        if (common::decodeJpegFile(state.picturePath, decoded)) {
            picture = std::move(decoded);
        } else {
            state.appendLog("jpg转换格式失败");
        }
    } else {
        state.appendLog("仅支持bmp和jpg格式");
    }
}

Picture PictureForDrawing(DrawToolState& state) {
    Picture picture;
    LoadPicture(state, picture);
    if (state.hollow) HollowOut(state, picture);
    if (state.thin) PreparePicture(state, picture);
    return picture;
}

bool IsDark(const DrawToolState& state, Colour colour) { return common::luminance(colour) <= state.threshold; }

Picture& PreparePicture(DrawToolState& state, Picture& picture) {
    if (picture.empty()) return picture;
    const bool lines = state.hollow || state.thin;
    Plane plane;  // the black pixels, when hollow or thin follow
    bool planeReady = false;
    try {
        const int limit = darkLimit(state.threshold);
        if (lines) {
            pack<Classify::Binarise>(picture, limit, plane, nullptr);
            planeReady = true;
        } else {
            for (int y = 0; y < picture.height(); ++y) {
                Colour* row = picture.row(y);
                for (int x = 0; x < picture.width(); x += 64) {
                    classify<Classify::Binarise>(row + x, std::min(64, picture.width() - x), limit, nullptr);
                }
            }
        }
    } catch (const std::exception&) {
        state.appendLog("处理灰度出错");
    }
    // After binarising, dark is black and nothing holds the mark colour (with the threshold at 255
    // everything is black), so the black plane serves both line options as it is.
    if (state.hollow) {
        if (planeReady) {
            hollowPlane(plane, picture);
        } else {
            HollowOut(state, picture);
        }
    }
    if (state.thin) {
        if (planeReady) {
            thinPlane(plane, picture, {});
        } else {
            ThinLines(picture);
        }
    }
    return picture;
}

void HollowOut(const DrawToolState& state, Picture& picture) {
    if (picture.empty()) return;
    Plane plane;
    std::vector<WordBits> marks;
    pack<Classify::DarkOrMark>(picture, darkLimit(state.threshold), plane, &marks);
    hollowPlane(plane, picture);
    // The clearing sweep also whitens pixels that came with the mark colour.
    for (const WordBits& m : marks) whiten(picture, plane, m.index, m.bits);
}

bool IsInterior(const DrawToolState& state, const Picture& picture, int x, int y) {
    int count = 0;
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            if (!picture.contains(i, j)) continue;
            const Colour c = picture.pixel(i, j);
            if (IsDark(state, c) || c == common::kMark) ++count;
        }
    return count == 9;
}

Picture& ThinLines(Picture& picture) {
    if (picture.empty()) return picture;
    Plane plane;
    std::vector<WordBits> marks;
    pack<Classify::Foreground>(picture, 0, plane, &marks);
    thinPlane(plane, picture, marks);
    return picture;
}

bool MayDelete(const std::array<int, 10>& p, bool firstSubPass) {
    int b = 0;
    for (int k = 2; k <= 9; ++k) b += p[k] != 0;
    int a = 0;
    for (int k = 2; k <= 9; ++k) {
        const int next = k == 9 ? 2 : k + 1;
        if (p[k] == 0 && p[next] != 0) ++a;
    }
    if (b < 2 || b > 6 || a != 1) return false;
    const bool on2 = p[2] != 0, on4 = p[4] != 0, on6 = p[6] != 0, on8 = p[8] != 0;
    if (firstSubPass) return !(on2 && on4 && on6) && !(on4 && on6 && on8);
    return !(on2 && on4 && on8) && !(on2 && on6 && on8);
}

}  // namespace drawtool
