/*
 * Gives the fixed screen areas of the two editions and the text rules for game ids, window classes
 * and question words. The functions depend on their arguments alone.
 */
#include "console/question_reading/game_rules.h"

#include <limits>

#include "common/ascii_text.h"

namespace console::question_reading {
namespace {

constexpr std::size_t kClassNameBuffer = 255;
constexpr std::size_t kQuestionPrefixBytes = 6;  // "题目：" in code page 936

}  // namespace

GameArea QuestionArea(Edition edition) {
    return edition == Edition::Web ? GameArea{402, 138, 595, 160} : GameArea{589, 135, 775, 159};
}

GameArea GiveUpArea(Edition edition) {
    return edition == Edition::Web ? GameArea{595, 135, 647, 161} : GameArea{792, 140, 824, 158};
}

std::int64_t GameIdFromText(std::string_view text) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // The limit is tested before multiplying, so the signed value cannot overflow. Once at the
        // largest value, further digits keep it there.
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    return value;
}

bool IsGameWindowClass(std::string_view className, std::string_view gameClass) {
    const std::string_view held = className.substr(0, kClassNameBuffer);
    // An empty gameClass must be refused first: find of an empty string succeeds at once, and
    // every window would count as the game's.
    return !gameClass.empty() && common::lowerAscii(held).find(common::lowerAscii(gameClass)) != std::string::npos;
}

std::string QuestionWordOf(std::string_view reading) {
    // The size test also keeps substr from throwing on a shorter reading.
    return reading.size() <= kQuestionPrefixBytes ? std::string() : std::string(reading.substr(kQuestionPrefixBytes));
}

}  // namespace console::question_reading
