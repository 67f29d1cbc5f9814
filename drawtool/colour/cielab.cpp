/*
 * Turns packed colours into CIELAB and finds which colour of a fixed list is nearest to a given
 * one. NearestColour converts its list once, when it is made; a call then converts the asked
 * colour and measures it against the whole list, unless the cache has the answer. Calls write that
 * cache, so one object must not be called from two threads at once.
 */
#include "drawtool/colour/cielab.h"

#include <array>
#include <cmath>

namespace drawtool {
namespace {

// sRGB byte to linear light, once for every value.
const std::array<float, 256>& linearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

// The branches meet at e, where both give 6/29, so there is no jump between them.
float labF(double t) {
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return static_cast<float>(t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0);
}

constexpr std::size_t kCacheSize = 1u << 14;  // a slot per hashed colour
constexpr common::Colour kNoColour = 0xFF000000u;  // no picture colour has a high byte

// The 32-bit product shifted by 18 leaves 14 bits, just the range of kCacheSize: colour 1 lands in
// slot 10125. Change the two together.
std::size_t slotOf(common::Colour colour) { return (colour * 2654435761u) >> 18; }

}  // namespace

Lab ToLab(common::Colour colour) {
    const auto& lin = linearTable();
    const double r = lin[colour & 0xFF], g = lin[(colour >> 8) & 0xFF], b = lin[(colour >> 16) & 0xFF];
    // Dividing by the white point brings white to 1 on x and z as on y, so greys get a and b near
    // 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const float fx = labF(x), fy = labF(y), fz = labF(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float LabDistanceSquared(const Lab& p, const Lab& q) {
    const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

NearestColour::NearestColour(const std::vector<common::Colour>& colours)
    : cacheKeys_(kCacheSize, kNoColour), cacheValues_(kCacheSize, -1) {
    labs_.reserve(colours.size());
    for (common::Colour c : colours) labs_.push_back(ToLab(c));
}

int NearestColour::operator()(common::Colour colour) {
    colour &= 0xFFFFFF;
    const std::size_t slot = slotOf(colour) % kCacheSize;
    // Colours sharing a slot overwrite each other, which costs a new search but gives no wrong
    // index, as the key is compared whole.
    if (cacheKeys_[slot] == colour) return cacheValues_[slot];
    const Lab lab = ToLab(colour);
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < labs_.size(); ++i) {
        const float d = LabDistanceSquared(lab, labs_[i]);
        // Strictly less, so equal distances keep the earlier index.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    cacheKeys_[slot] = colour;
    cacheValues_[slot] = best;
    return best;
}

}  // namespace drawtool
