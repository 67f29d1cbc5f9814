#pragma once
// The web addresses both programs make from a host the player set: the image search for a word
// (the console's 搜图, the drawing tool's 网络搜图) and the game page (进入网页画猜), as a browser
// sends an address typed into its address bar. A host setting names a host and nothing else: a
// host name or address, an optional port, for the search an optional folder below it, and an
// optional http:// or https:// before it, taken as given (http:// when none is given). A setting
// with anything more (blanks, quotes, a user part, a query, another scheme) makes no address, so
// that it can never turn into another address than the one it names.
#include <optional>
#include <string>
#include <string_view>

namespace common {

inline constexpr std::string_view kSearchPathAndQuery = "/i?ie=utf-8&src=hao_360so&q=";
inline constexpr std::string_view kGamePagePath = "/app/100619194.html";

// Every byte but the unreserved characters (letters, digits, - . _ ~) becomes %XX, so that a
// word can never add a parameter (&), end the query (#) or change the path.
std::string percentEncode(std::string_view utf8);

// "http://host[:port][/folder]" (or the https:// given) without a trailing '/'; nothing for a
// setting that names no host that way, or that has a folder where none is allowed.
std::optional<std::string> siteAddress(std::string_view hostSetting, bool folderAllowed);

// The search's results page for the word (UTF-8), percent-encoded as the query's ie=utf-8 says.
std::optional<std::string> searchAddress(std::string_view searchHost, std::string_view wordUtf8);

// The game's page on the game host (no folder).
std::optional<std::string> gamePageAddress(std::string_view gameHost);

}  // namespace common
