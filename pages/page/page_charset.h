#pragma once
// Pages arrive in the encoding their server chose (image-search pages in Chinese often in GBK);
// the parser reads UTF-8. As a browser does, the encoding comes from the Content-Type header,
// else a byte-order mark, else a <meta> declaration near the start of the page.
#include <string>
#include <string_view>

namespace platform::page {

// The declared encoding, lower case, as iconv names it ("utf-8" when none is declared).
std::string declaredEncoding(std::string_view body, std::string_view contentType);

// The page as UTF-8; a page in an encoding iconv does not know stays as it is.
std::string pageTextAsUtf8(std::string body, std::string_view contentType);

}  // namespace platform::page
