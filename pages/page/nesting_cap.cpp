#include "page/nesting_cap.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "common/ascii_text.h"

namespace platform::page {
namespace {

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold others, or that the parser closes by themselves when a sibling
// starts: counting them would make a plain list or table look deep.
bool countsForDepth(std::string_view name) {
    return !isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                           "param", "source", "track", "wbr", "keygen", "frame", "p", "li", "dt", "dd",
                           "tr", "td", "th", "option", "optgroup", "thead", "tbody", "tfoot", "rb",
                           "rt", "rp", "rtc", "colgroup", "caption", "html", "head", "body"});
}

// Elements whose content is text up to their own end tag.
bool holdsRawText(std::string_view name) {
    return isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                          "noframes", "noscript", "plaintext"});
}

struct Tag {
    std::size_t end = 0;  // one past '>' (or the end of the page)
    std::string name;     // lower case; empty for what is no tag
    bool closing = false;
    bool selfClosing = false;
};

// The tag starting at html[at] == '<'.
Tag readTag(std::string_view html, std::size_t at) {
    Tag tag;
    std::size_t i = at + 1;
    if (html.compare(i, 3, "!--") == 0) {
        std::size_t close = html.find("-->", i + 3);
        tag.end = close == std::string_view::npos ? html.size() : close + 3;
        return tag;
    }
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    std::size_t nameStart = i;
    if (i >= html.size() || !std::isalpha(static_cast<unsigned char>(html[i]))) {
        // "<!doctype", "<?", a lone '<': no element; skip to its '>' when it is markup.
        if (i < html.size() && (html[i] == '!' || html[i] == '?' || tag.closing)) {
            std::size_t close = html.find('>', i);
            tag.end = close == std::string_view::npos ? html.size() : close + 1;
        } else {
            tag.end = at + 1;
        }
        tag.closing = false;
        return tag;
    }
    while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '/' && html[i] != '>') ++i;
    tag.name = common::lowerAscii(html.substr(nameStart, i - nameStart));
    // Attributes: a '>' inside a quoted value does not end the tag.
    char quote = 0;
    for (; i < html.size(); ++i) {
        char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            tag.selfClosing = i > at && html[i - 1] == '/';
            tag.end = i + 1;
            return tag;
        }
    }
    tag.end = html.size();
    return tag;
}

}  // namespace

std::optional<std::string> capNesting(std::string_view html, int maxDepth, std::size_t maxElements) {
    std::string out;
    bool changed = false;
    int depth = 0;
    std::size_t elements = 0;  // start tags kept
    std::map<std::string, int> leftOut;  // start tags left out, by name, awaiting their end tags
    std::size_t copiedUpTo = 0;
    auto leaveOut = [&](std::size_t from, std::size_t to) {
        if (!changed) out.reserve(html.size());
        changed = true;
        out.append(html.substr(copiedUpTo, from - copiedUpTo));
        copiedUpTo = to;
    };

    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at)) {
        Tag tag = readTag(html, at);
        std::size_t next = std::max(tag.end, at + 1);
        const bool starts = !tag.name.empty() && !tag.closing;
        const bool rawText = starts && holdsRawText(tag.name);
        const bool tooDeep = starts && !rawText && !tag.selfClosing && countsForDepth(tag.name) && depth >= maxDepth;
        if (starts && !tooDeep) {
            if (elements == maxElements) {
                leaveOut(at, html.size());
                break;
            }
            ++elements;
        }
        if (rawText) {
            std::size_t close = html.find("</", next);
            while (close != std::string_view::npos &&
                   common::lowerAscii(html.substr(close + 2, tag.name.size())) != tag.name)
                close = html.find("</", close + 2);
            next = close == std::string_view::npos ? html.size() : close;
        } else if (!tag.name.empty() && countsForDepth(tag.name)) {
            if (tag.closing) {
                auto it = leftOut.find(tag.name);
                if (it != leftOut.end() && it->second > 0) {
                    --it->second;
                    leaveOut(at, tag.end);
                } else if (depth > 0) {
                    --depth;
                }
            } else if (!tag.selfClosing) {
                if (tooDeep) {
                    ++leftOut[tag.name];
                    leaveOut(at, tag.end);
                } else {
                    ++depth;
                }
            }
        }
        at = next;
    }
    if (!changed) return std::nullopt;
    out.append(html.substr(copiedUpTo));
    return out;
}

}  // namespace platform::page
