#pragma once
// The console's image-search request for the question word: common's search address for a word
// in code page 936, with "简笔画" appended for simple drawings.
#include <optional>
#include <string>
#include <string_view>

namespace console {

// wordCp936: the question word in code page 936. Nothing when the host setting names no host
// (common/web_address.h).
std::optional<std::string> searchAddress(std::string_view host, std::string_view wordCp936, bool simpleDrawings);

}  // namespace console
