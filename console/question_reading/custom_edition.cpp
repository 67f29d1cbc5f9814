/*
 * Turns the custom edition's settings into areas, colours and font values, and works out the
 * colours of a marked question line from its pixels. CustomEditionFrom reads each part separately,
 * and a parser returns nothing for text it cannot accept, so one bad setting does not spoil the
 * others. LineColoursOf goes the other way, writing colours as text that FieldColourOf and
 * ParseColour can read back. Both directions rely on red being the low byte of a colour but the
 * first pair of digits in its text. No state is kept between calls.
 */
#include "console/question_reading/custom_edition.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "common/ascii_text.h"
#include "common/text936.h"

namespace console::question_reading {
namespace {

constexpr int kLargestWindowSide = 16384;
constexpr int kSmallestFontSize = 6, kLargestFontSize = 96;

// The whole text must be one decimal number: " 12 " gives 12, while "", "12px" and a value too
// large for int give nothing. Negative numbers pass, so callers check their own range.
std::optional<int> number(std::string_view text) {
    text = common::trimBlanks(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Needs at least one pixel, since pixels[0] is read before the loop; LineColoursOf turns empty
// pictures away first. In the order A, B, B, A the answer is B, which reached two first.
common::Colour mostFrequentColour(const common::Picture& area) {
    std::unordered_map<common::Colour, int> counts;
    const common::Colour* pixels = area.data();
    const std::size_t size = static_cast<std::size_t>(area.width()) * area.height();
    common::Colour most = pixels[0];
    int mostCount = 0;
    // The first colour to reach the highest count wins a tie, so the answer never depends on the
    // map's order.
    for (std::size_t i = 0; i < size; ++i) {
        const int count = ++counts[pixels[i]];
        if (count > mostCount) {
            mostCount = count;
            most = pixels[i];
        }
    }
    return most;
}

// Eight bytes hold the six digits and the closing zero. 0x9AF8FE becomes "fef89a", lowest byte
// first.
std::string colourText(common::Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

}  // namespace

// The reverse of colourText: in "fef89a", fe goes to bits 0-7, f8 to bits 8-15 and 9a to bits
// 16-23, giving 0x9AF8FE. Digits may be of either case only as far as hexDigitValue takes them.
std::optional<common::Colour> ParseColour(std::string_view text) {
    text = common::trimBlanks(text);
    if (text.size() != 6) return std::nullopt;
    common::Colour colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int high = common::hexDigitValue(text[2 * channel]), low = common::hexDigitValue(text[2 * channel + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        colour |= static_cast<common::Colour>(high * 16 + low) << (8 * channel);
    }
    return colour;
}

std::optional<GameArea> ParseGameArea(std::string_view text) {
    std::vector<int> values;
    // Reads up to five numbers although four are wanted, so that a surplus one shows: "1,2,3,4,5"
    // ends with five values and is refused below. A trailing comma leaves an empty last piece,
    // which number refuses.
    while (values.size() < 5) {
        const auto comma = text.find(',');
        const std::optional<int> value = number(text.substr(0, comma));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (values.size() != 4) return std::nullopt;
    const GameArea area{values[0], values[1], values[2], values[3]};
    // Two bounds per axis are enough: with x1 at least 0 and below x2, x2 cannot be negative, and
    // x1 cannot pass the limit x2 keeps. The same holds for y.
    const bool inWindow = area.x1 >= 0 && area.y1 >= 0 && area.x2 <= kLargestWindowSide && area.y2 <= kLargestWindowSide;
    if (!inWindow || area.x1 >= area.x2 || area.y1 >= area.y2) return std::nullopt;
    return area;
}

std::string GameAreaText(GameArea area) {
    return std::to_string(area.x1) + "," + std::to_string(area.y1) + "," + std::to_string(area.x2) + "," +
           std::to_string(area.y2);
}

CustomEdition CustomEditionFrom(const common::Settings& settings) {
    using common::Settings;
    CustomEdition edition;
    // A missing key reads as "", which the area, colour and number parsers refuse, so it ends up
    // like an unreadable value.
    auto text = [&settings](std::string_view key) { return settings.value(key).value_or(""); };
    edition.questionArea = ParseGameArea(text(Settings::kCustomQuestionArea));
    edition.giveUpArea = ParseGameArea(text(Settings::kCustomGiveUpArea));
    edition.textColours = text(Settings::kCustomTextColours);
    edition.ink = ParseColour(text(Settings::kCustomInkColour));
    edition.prefix = common::utf8ToCp936(text(Settings::kCustomPrefix));
    // The family is taken just as stored; only a missing key keeps the default.
    if (const auto family = settings.value(Settings::kCustomFontFamily)) edition.fontFamily = *family;
    if (const std::optional<int> size = number(text(Settings::kCustomFontSize));
        size && *size >= kSmallestFontSize && *size <= kLargestFontSize)
        edition.fontSize = *size;
    return edition;
}

// Only the top-left corner is held at 0. {5, 20, 30, 40} becomes {0, 12, 38, 48}; the right and
// bottom edges may pass the window's.
GameArea GiveUpSearchArea(GameArea marked) {
    return {std::max(0, marked.x1 - kGiveUpSearchMargin), std::max(0, marked.y1 - kGiveUpSearchMargin),
            marked.x2 + kGiveUpSearchMargin, marked.y2 + kGiveUpSearchMargin};
}

LineColours LineColoursOf(const common::Picture& area) {
    if (area.empty()) return {};
    const common::Colour field = mostFrequentColour(area);
    // Distance is the largest difference in a single channel, not a sum: from a field of fef89a,
    // black is 254 away.
    auto distance = [field](common::Colour c) {
        int largest = 0;
        for (const int shift : {0, 8, 16})
            largest = std::max(largest, std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((field >> shift) & 0xFF)));
        return largest;
    };
    // Starts at distance 0, so a picture of one colour gives the field itself as ink. Among
    // equally distant colours the first met stays.
    common::Colour ink = field;
    const common::Colour* pixels = area.data();
    const std::size_t size = static_cast<std::size_t>(area.width()) * area.height();
    for (std::size_t i = 0; i < size; ++i)
        if (distance(pixels[i]) > distance(ink)) ink = pixels[i];
    return {"b@" + colourText(field) + "-" + kBackgroundDeviation, colourText(ink)};
}

// A description cut short needs no length check here: substr returns what there is, and
// ParseColour refuses anything but six digits.
std::optional<common::Colour> FieldColourOf(std::string_view textColours) {
    if (!textColours.starts_with("b@")) return std::nullopt;
    return ParseColour(textColours.substr(2, 6));
}

// For prefix CC E2 and reading A3 CC E2 41, the walk tests offsets 0 and 2 only, so the CC inside
// the first character is not mistaken for a start. A lead byte alone at the end steps past the
// size and ends the loop. A prefix with nothing after it also gives "".
std::string QuestionWordAfterPrefix(std::string_view reading, std::string_view prefix) {
    if (prefix.empty()) return std::string(reading);
    // Only at a character's first byte: a double-byte character's second byte may equal a first.
    for (std::size_t at = 0; at < reading.size();) {
        if (reading.substr(at).starts_with(prefix)) return std::string(reading.substr(at + prefix.size()));
        at += static_cast<unsigned char>(reading[at]) >= 0x81 ? 2 : 1;
    }
    return {};
}

std::filesystem::path CustomEditionFolder(const common::Settings& settings, const std::filesystem::path& fallback) {
    // Settings without a path have no folder to sit beside, hence the fallback.
    if (!settings.path().empty()) return std::filesystem::path(settings.path()).parent_path() / kCustomFolderName;
    return fallback / kCustomFolderName;
}

}  // namespace console::question_reading
