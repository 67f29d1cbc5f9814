#pragma once
// Picture files made in the tests with the format libraries themselves, so that a decode can be
// compared with the pixels that went in.
#include <cstdint>
#include <string>

#include "common/picture.h"

namespace testpictures {

// A small picture of a few distinct colours (few enough for a GIF palette).
common::Picture samplePicture(int width = 7, int height = 5);

// A picture whose every pixel differs from its neighbours in each channel, so that a lost row,
// column or byte shows; any size.
common::Picture gradient(int width, int height);

std::string encodePng(const common::Picture& picture);
std::string encodeGif(const common::Picture& picture, bool interlaced = false);
std::string encodeWebpLossless(const common::Picture& picture);
std::string encodeJpeg(const common::Picture& picture, int quality = 95);
std::string encodeBmp(const common::Picture& picture);

// A valid PNG of one grey, made in milliseconds however large (a few kilobytes for 8192 x 8192).
std::string largePng(std::uint32_t width, std::uint32_t height, std::uint8_t grey = 0x80);

// The bytes in base64 with padding, as in a data: address.
std::string base64(const std::string& bytes);

// Headers that claim a size (nothing behind them is valid).
std::string pngClaiming(std::uint32_t width, std::uint32_t height);
std::string gifClaiming(std::uint16_t width, std::uint16_t height);

}  // namespace testpictures
