/*
 * Builds the address of an image search: the host becomes a prefix, the word is converted to
 * UTF-8, takes its optional suffix and is percent-encoded last, so that the suffix is encoded too.
 */
#include "console/search/search_address.h"

#include "common/text936.h"

namespace console {

std::string percentEncode(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(utf8.size() * 3);
    // Unsigned, so that a UTF-8 byte such as 0xE7 gives the digit indexes 14 and 7 (%E7), not
    // negative ones.
    for (unsigned char c : utf8) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

std::string searchAddress(std::string_view host, std::string_view wordCp936, bool simpleDrawings) {
    std::string prefix(host);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (prefix.find("://") == std::string::npos) prefix = "http://" + prefix;
    std::string word = common::cp936ToUtf8(wordCp936);
    if (simpleDrawings) word += "简笔画";
    return prefix + std::string(kSearchPathAndQuery) + percentEncode(word);
}

}  // namespace console
