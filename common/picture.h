#pragma once
// A picture: a flat buffer of 0x00BBGGRR colour values (red in the low byte),
// width x height, origin top-left, row after row.
#include <cstdint>
#include <vector>

namespace common {

using Colour = std::uint32_t;

inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kBlack = 0x000000;
// The temporary mark of the preparation sweeps (pure red).
inline constexpr Colour kMark = 0x0000FF;

// A colour with its coverage (alpha, 255 opaque) shown over white, as a page's background or a
// pasted picture's shows through.
inline Colour overWhite(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mix = [a](unsigned c) { return (c * a + 255u * (255u - a) + 127u) / 255u; };
    return mix(r) | (mix(g) << 8) | (mix(b) << 16);
}

class Picture {
public:
    Picture() = default;
    // A new picture starts all white.
    Picture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Replaces size and pixels with an all-white picture.
    void reset(int width, int height);

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Colour pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, Colour c) { pixels_[index(x, y)] = c; }

    Colour* data() { return pixels_.data(); }
    const Colour* data() const { return pixels_.data(); }
    Colour* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Colour* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
};

}  // namespace common
