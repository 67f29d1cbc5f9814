#pragma once
// Pages nested absurdly deep or absurdly long, cut before they are parsed.
// - Depth: the parser's scope checks walk every open element at each new block, so its time
//   grows with the square of the depth. Like a browser, the page control keeps at most
//   kMaxNesting open elements: deeper start tags (and their end tags) are left out, so their
//   content joins the deepest element kept.
// - Length: every element costs the parse and the page's model some hundred bytes, and a page
//   of millions of them would take seconds and gigabytes. The page control keeps the first
//   kMaxElements start tags; the page is cut before the next one, as if it ended there.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::page {

inline constexpr int kMaxNesting = 4096;
inline constexpr std::size_t kMaxElements = 100'000;

// The page with the tags beyond maxDepth left out and cut before its start tag number
// maxElements + 1; nothing when neither happens.
std::optional<std::string> capNesting(std::string_view html, int maxDepth = kMaxNesting,
                                      std::size_t maxElements = kMaxElements);

}  // namespace platform::page
