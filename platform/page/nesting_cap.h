#pragma once
// Pages nested absurdly deep: the parser's scope checks walk every open element at each new
// block, so its time grows with the square of the depth. Like a browser, the page control keeps
// at most kMaxNesting open elements: deeper start tags (and their end tags) are left out, so
// their content joins the deepest element kept.
#include <optional>
#include <string>
#include <string_view>

namespace platform::page {

inline constexpr int kMaxNesting = 4096;

// The page with the tags beyond maxDepth left out; nothing when no tag goes that deep.
std::optional<std::string> capNesting(std::string_view html, int maxDepth = kMaxNesting);

}  // namespace platform::page
