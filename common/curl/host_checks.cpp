/*
 * Both checks are lists of permitted characters with a length bound, not parsers: they keep out
 * "@", "?", "#", "%" and blanks, but do not prove that a host is well formed.
 */
#include "common/curl/host_checks.h"

#include <algorithm>
#include <cctype>

namespace common::curl {

bool isBareHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    // A lone "[" fails the back() test first, so the shortened range never runs backwards.
    if (host.front() == '[')
        return host.back() == ']' && std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
               });
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
}

bool isHostWithFolder(std::string_view host) {
    if (host.empty() || host.size() > 512 || host.front() == '/') return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '/' ||
               c == '_' || c == '~' || c == '[' || c == ']';
    });
}

}  // namespace common::curl
