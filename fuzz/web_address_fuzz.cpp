// fuzz_web_address: the addresses made from a host setting and a word. The first byte says where
// the setting ends and the word begins. Whatever they hold, an address made is http or https,
// has nothing a browser or desktop handler would read as another address (blanks, quotes, a
// user part, a query, a fragment) before the search's own query, and carries the word whole as
// one query value.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/web_address.h"

namespace {

bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void checkSite(const std::string& site) {
    std::string scheme = site.substr(0, site.find("://") == std::string::npos ? 0 : site.find("://") + 3);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http://" && scheme != "https://") __builtin_trap();
    const std::string_view rest = std::string_view(site).substr(scheme.size());
    if (rest.empty() || rest.front() == '/' || rest.back() == '/') __builtin_trap();
    for (char c : rest)
        if (!unreserved(c) && c != '/' && c != ':' && c != '[' && c != ']') __builtin_trap();
}

bool hexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = std::min<std::size_t>(data[0], rest.size());
    const std::string_view host = rest.substr(0, split), word = rest.substr(split);

    const std::optional<std::string> site = common::siteAddress(host, true);
    if (site) checkSite(*site);
    const std::optional<std::string> game = common::gamePageAddress(host);
    if (game && (!site || *game != *site + std::string(common::kGamePagePath))) __builtin_trap();
    if (game.has_value() != common::siteAddress(host, false).has_value()) __builtin_trap();

    const std::optional<std::string> search = common::searchAddress(host, word);
    if (search.has_value() != site.has_value()) __builtin_trap();
    if (!search) return 0;
    const std::string prefix = *site + std::string(common::kSearchPathAndQuery);
    if (!search->starts_with(prefix)) __builtin_trap();
    // The word: unreserved characters as they are, every other byte as %XX.
    const std::string_view query = std::string_view(*search).substr(prefix.size());
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < query.size(); ++bytes) {
        if (unreserved(query[i])) {
            ++i;
            continue;
        }
        if (query[i] != '%' || i + 2 >= query.size() || !hexDigit(query[i + 1]) || !hexDigit(query[i + 2]))
            __builtin_trap();
        i += 3;
    }
    if (bytes != word.size()) __builtin_trap();
    return 0;
}
