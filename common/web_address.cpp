/*
 * Turns a host setting into a full web address, or into nothing when a part of it is refused. The
 * setting is split into scheme, authority and folder, and the authority and folder are checked
 * separately before the address is joined again. The search and game page builders both start from
 * that checked site and add a fixed path; the searched word is percent-encoded, so it stays inside
 * the query.
 */
#include "common/web_address.h"

#include <algorithm>
#include <cctype>

#include "common/curl/host_checks.h"

namespace common {
namespace {

bool startsWithInAnyCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// A port: 1 to 65535 in at most five digits.
bool isPort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // With one to five characters, all digits, stol can neither throw nor overflow; 0 and 65536
    // fall to the range test, while 00080 passes as 80.
    const long value = std::stol(std::string(digits));
    return value >= 1 && value <= 65535;
}

// host, host:port, [v6] or [v6]:port.
bool isHostAndPort(std::string_view authority) {
    // Inside brackets the colons belong to the address, so the host ends after the ']': [::1]:8080
    // splits into [::1] and :8080. Without brackets, ::1 is cut at its first colon, and the
    // remaining :1 fails as a port.
    std::size_t hostEnd = authority.find(authority.starts_with('[') ? ']' : ':');
    if (authority.starts_with('[') && hostEnd != std::string_view::npos) ++hostEnd;
    if (hostEnd == std::string_view::npos) hostEnd = authority.size();
    const std::string_view rest = authority.substr(hostEnd);
    if (!rest.empty() && !(rest.front() == ':' && isPort(rest.substr(1)))) return false;
    return curl::isBareHost(authority.substr(0, hostEnd));
}

// Path segments of unreserved characters: nothing a browser or a desktop handler would read as
// more than a folder.
bool isFolder(std::string_view folder) {
    return std::all_of(folder.begin(), folder.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    });
}

}  // namespace

std::string percentEncode(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(utf8.size() * 3);
    for (unsigned char c : utf8) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            // The bytes C3 A9 become %C3%A9; c is unsigned, so both halves index within the table.
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

std::optional<std::string> siteAddress(std::string_view hostSetting, bool folderAllowed) {
    std::string_view scheme = "http://";
    std::string_view rest = hostSetting;
    for (std::string_view given : {std::string_view("http://"), std::string_view("https://")})
        if (startsWithInAnyCase(rest, given)) {
            scheme = rest.substr(0, given.size());
            rest.remove_prefix(given.size());
            break;
        }
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (!isHostAndPort(authority)) return std::nullopt;
    if (!folder.empty() && (!folderAllowed || !isFolder(folder))) return std::nullopt;
    return std::string(scheme) + std::string(rest);
}

std::optional<std::string> searchAddress(std::string_view searchHost, std::string_view wordUtf8) {
    std::optional<std::string> site = siteAddress(searchHost, true);
    if (!site) return std::nullopt;
    return *site + std::string(kSearchPathAndQuery) + percentEncode(wordUtf8);
}

std::optional<std::string> gamePageAddress(std::string_view gameHost) {
    std::optional<std::string> site = siteAddress(gameHost, false);
    if (!site) return std::nullopt;
    return *site + std::string(kGamePagePath);
}

}  // namespace common
