#include "console/question_reading/game_rules.h"

#include <limits>

namespace console::question_reading {
namespace {

constexpr std::size_t kClassNameBuffer = 255;
constexpr std::size_t kQuestionPrefixBytes = 6;  // "题目：" in code page 936

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    return value;
}

bool IsGameWindowClass(std::string_view className, std::string_view gameClass) {
    const std::string_view held = className.substr(0, kClassNameBuffer);
    if (gameClass.empty() || held.size() < gameClass.size()) return false;
    for (std::size_t start = 0; start + gameClass.size() <= held.size(); ++start) {
        std::size_t k = 0;
        while (k < gameClass.size() && lower(held[start + k]) == lower(gameClass[k])) ++k;
        if (k == gameClass.size()) return true;
    }
    return false;
}

std::string QuestionWordOf(std::string_view reading) {
    return reading.size() <= kQuestionPrefixBytes ? std::string() : std::string(reading.substr(kQuestionPrefixBytes));
}

}  // namespace console::question_reading
