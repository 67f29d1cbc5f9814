#pragma once
// The image-search request for a word, as a browser sends an address typed into its address
// bar: the host (http:// when it names no scheme), the path and query, and the word
// percent-encoded as UTF-8, which the query announces with ie=utf-8.
#include <string>
#include <string_view>

namespace console {

inline constexpr std::string_view kSearchPathAndQuery = "/i?ie=utf-8&src=hao_360so&q=";

// Every byte but the unreserved characters (letters, digits, - . _ ~) becomes %XX, so that a
// word can never add a parameter (&), end the query (#) or change the path.
std::string percentEncode(std::string_view utf8);

// wordCp936: the question word in code page 936; simpleDrawings appends "简笔画" to it.
std::string searchAddress(std::string_view host, std::string_view wordCp936, bool simpleDrawings);

}  // namespace console
