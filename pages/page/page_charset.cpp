#include "page/page_charset.h"

#include <algorithm>
#include <cctype>

#include "common/ascii_text.h"
#include "common/error.h"
#include "common/text936.h"

namespace platform::page {
namespace {

// What an encoding's name is made of (its labels are ASCII letters, digits and a few marks):
// anything else ends it, so that a control byte or NUL never reaches iconv inside a name.
bool inEncodingName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':' ||
           c == '+' || c == '(' || c == ')';
}

// The value after "charset=" in a Content-Type or a meta content attribute.
std::string charsetParameter(std::string_view text) {
    const std::string lowered = common::lowerAscii(text);
    std::size_t at = lowered.find("charset");
    if (at == std::string::npos) return {};
    at += 7;
    while (at < lowered.size() && std::isspace(static_cast<unsigned char>(lowered[at]))) ++at;
    if (at >= lowered.size() || lowered[at] != '=') return {};
    ++at;
    while (at < lowered.size() && (std::isspace(static_cast<unsigned char>(lowered[at])) || lowered[at] == '"' || lowered[at] == '\'')) ++at;
    std::size_t end = at;
    while (end < lowered.size() && inEncodingName(lowered[end])) ++end;
    return lowered.substr(at, end - at);
}

// Browsers read the older Chinese encodings' names as their common superset.
std::string normalised(std::string name) {
    if (name == "gb2312" || name == "gbk" || name == "x-gbk" || name == "cp936" || name == "gb_2312-80" ||
        name == "chinese" || name == "csgb2312")
        return "gb18030";
    if (name == "utf8" || name == "unicode-1-1-utf-8") return "utf-8";
    return name;
}

}  // namespace

std::string declaredEncoding(std::string_view body, std::string_view contentType) {
    if (std::string fromHeader = charsetParameter(contentType); !fromHeader.empty()) return normalised(fromHeader);
    if (body.substr(0, 3) == "\xEF\xBB\xBF") return "utf-8";
    if (body.substr(0, 2) == "\xFF\xFE") return "utf-16le";
    if (body.substr(0, 2) == "\xFE\xFF") return "utf-16be";
    // A declaration must stand in the first 1024 bytes.
    const std::string head = common::lowerAscii(body.substr(0, 1024));
    for (std::size_t at = head.find("<meta"); at != std::string::npos; at = head.find("<meta", at + 5)) {
        std::size_t end = head.find('>', at);
        std::string tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (std::string charset = charsetParameter(tag); !charset.empty()) return normalised(charset);
    }
    return "utf-8";
}

std::string pageTextAsUtf8(std::string body, std::string_view contentType) {
    const std::string encoding = declaredEncoding(body, contentType);
    if (encoding == "utf-8" || encoding == "us-ascii") return body;
    try {
        return common::convertEncoding(body, "UTF-8", encoding.c_str());
    } catch (const common::Error&) {
        return body;
    }
}

}  // namespace platform::page
