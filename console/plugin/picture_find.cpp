/*
 * Searches an area for a smaller picture by trying its positions one after another, with a
 * tolerance for colours and a number of pixels that may miss it. findPicture turns the similarity
 * into that number, walks the positions in the order the direction asks for, and lets matchesAt
 * judge each one. findFirstPicture repeats this search down a list of pictures. Nothing is kept
 * between calls.
 */
#include "console/plugin/picture_find.h"

#include <cmath>
#include <cstdlib>

#include "common/ascii_text.h"

namespace plugin {
namespace {

// Red is the lowest byte of a colour, then green, then blue. Each channel becomes an int before
// the subtraction, so that abs sees a negative difference and not a wrapped unsigned one.
bool within(common::Colour a, common::Colour b, const ColourTolerance& t) {
    const int dr = std::abs(static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF));
    const int dg = std::abs(static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF));
    const int db = std::abs(static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF));
    return dr <= t.red && dg <= t.green && db <= t.blue;
}

// Whether the picture lies at (left, top) of the area with at most `allowed` pixels outside
// the tolerance; stops at the first pixel too many.
bool matchesAt(const common::Picture& area, const common::Picture& picture, int left, int top,
               const ColourTolerance& tolerance, bool exact, long long allowed) {
    // The caller must keep the whole picture inside the area, since the rows and columns are not
    // checked here.
    long long differing = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const common::Colour* want = picture.row(y);
        const common::Colour* seen = area.row(top + y) + left;
        for (int x = 0; x < picture.width(); ++x) {
            const bool same = exact ? want[x] == seen[x] : within(want[x], seen[x], tolerance);
            if (!same && ++differing > allowed) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<ColourTolerance> ColourTolerance::parse(std::string_view text) {
    if (text.size() != 6) return std::nullopt;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        // Two digits make one channel: "1020FF" gives 16, 32 and 255.
        const int high = common::hexDigitValue(text[2 * i]), low = common::hexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channel[i] = high * 16 + low;
    }
    return ColourTolerance{channel[0], channel[1], channel[2]};
}

SearchDirection searchDirectionOf(std::int64_t number) {
    switch (number) {
    case 1: return SearchDirection::BottomLeft;
    case 2: return SearchDirection::TopRight;
    case 3: return SearchDirection::BottomRight;
    default: return SearchDirection::TopLeft;
    }
}

std::optional<PictureMatch> findPicture(const common::Picture& area, const common::Picture& picture,
                                        ColourTolerance tolerance, double similarity, SearchDirection direction) {
    if (picture.empty() || picture.width() > area.width() || picture.height() > area.height()) return std::nullopt;
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(similarity > 0.0 && similarity <= 1.0)) return std::nullopt;
    const long long pixels = static_cast<long long>(picture.width()) * picture.height();
    // A small margin so that a share such as 0.9 of 10 pixels allows exactly one.
    const long long allowed = static_cast<long long>(std::floor((1.0 - similarity) * static_cast<double>(pixels) + 1e-9));
    const bool exact = tolerance.red == 0 && tolerance.green == 0 && tolerance.blue == 0;

    // The last positions where the picture still fits: an area 100 wide and a picture 30 wide give
    // lastX 70, covering columns 70 to 99. The size check above keeps both from being negative.
    const int lastX = area.width() - picture.width(), lastY = area.height() - picture.height();
    const bool upward = direction == SearchDirection::BottomLeft || direction == SearchDirection::BottomRight;
    const bool leftward = direction == SearchDirection::TopRight || direction == SearchDirection::BottomRight;
    for (int row = 0; row <= lastY; ++row) {
        const int y = upward ? lastY - row : row;
        for (int column = 0; column <= lastX; ++column) {
            const int x = leftward ? lastX - column : column;
            if (matchesAt(area, picture, x, y, tolerance, exact, allowed)) return PictureMatch{0, x, y};
        }
    }
    return std::nullopt;
}

std::optional<PictureMatch> findFirstPicture(const common::Picture& area, const std::vector<common::Picture>& pictures,
                                             ColourTolerance tolerance, double similarity,
                                             SearchDirection direction) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // List order outranks position: a later picture is not searched once an earlier one
        // matches. One that is empty or too large is passed over.
        if (std::optional<PictureMatch> found = findPicture(area, pictures[i], tolerance, similarity, direction)) {
            found->index = static_cast<int>(i);
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace plugin
