#include "page/address_resolution.h"

#include <cctype>
#include <optional>
#include <vector>

#include "common/ascii_text.h"

namespace platform::page {
namespace {

struct WebAddress {
    std::string scheme;    // "http" or "https"
    std::string userinfo;  // without '@'
    std::string host;
    std::string port;      // empty for the default
    std::string path;      // starts with '/'
    std::string query;     // with its '?', or empty
    std::string fragment;  // with its '#', or empty
};

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSlash(char c) { return c == '/' || c == '\\'; }

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Leading and trailing C0 controls and spaces go, and every tab and line break inside.
std::string cleanReference(std::string_view in) {
    std::size_t b = 0, e = in.size();
    while (b < e && static_cast<unsigned char>(in[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(in[e - 1]) <= 0x20) --e;
    std::string out;
    out.reserve(e - b);
    for (std::size_t i = b; i < e; ++i)
        if (in[i] != '\t' && in[i] != '\n' && in[i] != '\r') out += in[i];
    return out;
}

enum class Part { Path, Query, Fragment, Userinfo };

bool needsEncoding(unsigned char c, Part part) {
    if (c < 0x20 || c >= 0x7F || c == ' ' || c == '"' || c == '<' || c == '>') return true;
    switch (part) {
    case Part::Path: return c == '`' || c == '{' || c == '}';
    case Part::Query: return c == '\'';
    case Part::Fragment: return c == '`';
    case Part::Userinfo: return c == '`' || c == '{' || c == '}' || c == '/' || c == ':' || c == ';' ||
                                c == '=' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' || c == '|';
    }
    return false;
}

std::string percentEncode(std::string_view s, Part part) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (needsEncoding(c, part)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

bool isSingleDot(std::string_view s) { return s == "." || lowerAscii(s) == "%2e"; }
bool isDoubleDot(std::string_view s) {
    std::string l = lowerAscii(s);
    return l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

// Joins segments with dot segments removed; the result starts with '/'.
std::string normalizePath(std::string_view raw) {
    std::vector<std::string> segments;
    std::size_t pos = 0;
    if (!raw.empty() && isSlash(raw[0])) pos = 1;
    bool trailingSlash = false;
    while (true) {
        std::size_t end = pos;
        while (end < raw.size() && !isSlash(raw[end])) ++end;
        std::string_view segment = raw.substr(pos, end - pos);
        bool last = end >= raw.size();
        if (isDoubleDot(segment)) {
            if (!segments.empty()) segments.pop_back();
            trailingSlash = true;
        } else if (isSingleDot(segment)) {
            trailingSlash = true;
        } else {
            segments.emplace_back(segment);
            trailingSlash = false;
        }
        if (last) break;
        pos = end + 1;
    }
    std::string out;
    for (const std::string& s : segments) out += "/" + percentEncode(s, Part::Path);
    if (trailingSlash || out.empty()) out += "/";
    return out;
}

// Splits "path?query#fragment" into its parts (query and fragment keep their marks).
void splitTail(std::string_view rest, std::string& path, std::string& query, std::string& fragment) {
    std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        fragment = "#" + percentEncode(rest.substr(hash + 1), Part::Fragment);
        rest = rest.substr(0, hash);
    }
    std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        query = "?" + percentEncode(rest.substr(question + 1), Part::Query);
        rest = rest.substr(0, question);
    }
    path = std::string(rest);
}

// Parses "userinfo@host:port" into address; false for a broken host or port.
bool parseAuthority(std::string_view authority, WebAddress& address) {
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        address.userinfo = percentEncode(authority.substr(0, at), Part::Userinfo);
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return false;
            port = after.substr(1);
        }
        for (char c : host.substr(1, host.size() - 2))
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    } else {
        std::size_t colon = authority.rfind(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        for (char c : host) {
            auto u = static_cast<unsigned char>(c);
            // Bytes a host may not hold; non-ASCII hosts are kept as written.
            if (u <= 0x20 || u == 0x7F || c == '#' || c == '%' || c == '/' || c == ':' || c == '<' ||
                c == '>' || c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' || c == '|')
                return false;
        }
    }
    if (host.empty()) return false;
    address.host = lowerAscii(host);
    if (!port.empty()) {
        if (port.size() > 5) return false;
        unsigned value = 0;
        for (char c : port) {
            if (!isDigit(c)) return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 65535) return false;
        bool isDefault = (address.scheme == "http" && value == 80) || (address.scheme == "https" && value == 443);
        address.port = isDefault ? std::string() : std::to_string(value);
    }
    return true;
}

// After "scheme:" and any slashes: authority, then path, query, fragment.
bool parseAfterSlashes(std::string_view rest, WebAddress& address) {
    std::size_t end = 0;
    while (end < rest.size() && !isSlash(rest[end]) && rest[end] != '?' && rest[end] != '#') ++end;
    if (!parseAuthority(rest.substr(0, end), address)) return false;
    std::string path;
    splitTail(rest.substr(end), path, address.query, address.fragment);
    address.path = normalizePath(path);
    return true;
}

// The scheme of s ("http" from "HTTP://..."), lower-cased, or empty when s has none.
std::string schemeOf(std::string_view s) {
    if (s.empty() || !isAsciiAlpha(s[0])) return {};
    for (std::size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == ':') return lowerAscii(s.substr(0, i));
        if (!(isAsciiAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return {};
    }
    return {};
}

bool isWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

std::optional<WebAddress> parseWebAddress(std::string_view s) {
    std::string scheme = schemeOf(s);
    if (!isWebScheme(scheme)) return std::nullopt;
    std::string_view rest = s.substr(scheme.size() + 1);
    while (!rest.empty() && isSlash(rest[0])) rest.remove_prefix(1);
    WebAddress address;
    address.scheme = scheme;
    if (!parseAfterSlashes(rest, address)) return std::nullopt;
    return address;
}

std::string serialize(const WebAddress& a) {
    std::string out = a.scheme + "://";
    if (!a.userinfo.empty()) out += a.userinfo + "@";
    out += a.host;
    if (!a.port.empty()) out += ":" + a.port;
    return out + a.path + a.query + a.fragment;
}

}  // namespace

std::optional<std::string> resolveAddress(std::string_view baseText, std::string_view referenceText) {
    std::string reference = cleanReference(referenceText);
    std::string scheme = schemeOf(reference);
    std::optional<WebAddress> base = parseWebAddress(cleanReference(baseText));

    if (!scheme.empty()) {
        std::string_view rest = std::string_view(reference).substr(scheme.size() + 1);
        if (!isWebScheme(scheme)) return scheme + ":" + std::string(rest);
        // "http:page.html" against an http base is relative to it.
        if (base && base->scheme == scheme && (rest.empty() || !isSlash(rest[0]))) {
            reference = std::string(rest);
        } else {
            auto address = parseWebAddress(reference);
            if (!address) return std::nullopt;
            return serialize(*address);
        }
    }
    if (!base) return std::nullopt;

    std::string_view ref = reference;
    WebAddress result = *base;
    result.fragment.clear();
    if (ref.size() >= 2 && isSlash(ref[0]) && isSlash(ref[1])) {
        while (!ref.empty() && isSlash(ref[0])) ref.remove_prefix(1);
        WebAddress address;
        address.scheme = base->scheme;
        if (!parseAfterSlashes(ref, address)) return std::nullopt;
        return serialize(address);
    }
    if (ref.empty()) return serialize(result);
    if (ref[0] == '#') {
        result.fragment = "#" + percentEncode(ref.substr(1), Part::Fragment);
        return serialize(result);
    }
    std::string path, query, fragment;
    splitTail(ref, path, query, fragment);
    result.fragment = fragment;
    if (path.empty()) {
        // "?query" keeps the base path.
        result.query = query;
        return serialize(result);
    }
    result.query = query;
    if (isSlash(path[0])) {
        result.path = normalizePath(path);
    } else {
        std::size_t lastSlash = base->path.rfind('/');
        result.path = normalizePath(base->path.substr(0, lastSlash + 1) + path);
    }
    return serialize(result);
}

bool isWebAddress(std::string_view address) { return parseWebAddress(cleanReference(address)).has_value(); }

bool isDataAddress(std::string_view address) { return schemeOf(cleanReference(address)) == "data"; }

namespace {

bool isAsciiWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Base64 as browsers forgive it: whitespace anywhere, the padding optional.
std::optional<std::string> forgivingBase64(std::string_view in) {
    std::string text;
    text.reserve(in.size());
    for (char c : in)
        if (!isAsciiWhitespace(c)) text += c;
    if (text.size() % 4 == 0 && !text.empty() && text.back() == '=') {
        text.pop_back();
        if (!text.empty() && text.back() == '=') text.pop_back();
    }
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value = base64Value(c);
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> dataAddressBytes(std::string_view address) {
    std::string text = cleanReference(address);
    if (schemeOf(text) != "data") return std::nullopt;
    std::string_view rest = std::string_view(text).substr(5);  // after "data:"
    rest = rest.substr(0, rest.find('#'));
    std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view type = rest.substr(0, comma);
    while (!type.empty() && isAsciiWhitespace(type.back())) type.remove_suffix(1);
    std::string body = common::percentDecoded(rest.substr(comma + 1));
    // ";base64" at the end of the type, with spaces allowed before "base64".
    bool base64 = false;
    if (type.size() >= 6 && lowerAscii(type.substr(type.size() - 6)) == "base64") {
        std::string_view before = type.substr(0, type.size() - 6);
        while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
        base64 = !before.empty() && before.back() == ';';
    }
    if (!base64) return body;
    return forgivingBase64(body);
}

}  // namespace platform::page
