/*
 * Turns a colour description into a list of channel ranges plus one flag that says whether they
 * describe text or background. The parser walks the parts between bars, and each passes the kind,
 * count and digit checks before its range is stored. The first failure ends the parse, so a partly
 * read description is never returned.
 */
#include "console/plugin/colour_description.h"

namespace plugin {
namespace {

bool parseHexTriple(std::string_view text, int& a, int& b, int& c) {
    if (text.size() != 6) return false;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') v[i] = ch - '0';
        else if (ch >= 'a' && ch <= 'f') v[i] = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') v[i] = ch - 'A' + 10;
        else return false;
    }
    // Two digits make one channel, high digit first: "1A" is 1 * 16 + 10 = 26.
    a = v[0] * 16 + v[1];
    b = v[2] * 16 + v[3];
    c = v[4] * 16 + v[5];
    return true;
}

}  // namespace

std::optional<ColourDescription> ColourDescription::parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ColourDescription> {
        if (error) *error = "colour description \"" + std::string(text.substr(0, 80)) + "\": " + why;
        return std::nullopt;
    };
    if (text.empty()) return fail("it is empty");
    ColourDescription description;
    bool kindKnown = false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        const bool background = part.size() >= 2 && part[0] == 'b' && part[1] == '@';
        if (background) part.remove_prefix(2);
        // The first part sets the kind and every later one must match it, because a single flag
        // serves the whole description.
        if (kindKnown && background != description.background_)
            return fail("text and background colours cannot be mixed");
        description.background_ = background;
        kindKnown = true;
        // Checked before the store below, which would otherwise write past the fixed array.
        if (description.count_ == kMaxColours)
            return fail("more than " + std::to_string(kMaxColours) + " colours");

        Range range;
        std::string_view colour = part.substr(0, part.find('-'));
        if (!parseHexTriple(colour, range.r, range.g, range.b))
            return fail("\"" + std::string(part) + "\" is not RRGGBB-DRDGDB");
        // A dash with nothing after it still enters here and is refused, as the empty deviation is
        // not six digits.
        if (colour.size() < part.size()) {
            std::string_view deviation = part.substr(colour.size() + 1);
            if (!parseHexTriple(deviation, range.dr, range.dg, range.db))
                return fail("\"" + std::string(part) + "\" is not RRGGBB-DRDGDB");
        }
        description.colours_[description.count_++] = range;
        // Only a part that reaches the end of the text stops the loop. After a trailing bar one
        // more, empty part is read, and it fails as a colour.
        if (end == text.size()) break;
        start = end + 1;
    }
    return description;
}

}  // namespace plugin
