#pragma once
// What question reading decides without a window: the game's areas of each edition, the
// game id typed in ID编辑框, which window class is the game's, and the question word in a
// reading of the question line.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ascii_text.h"

namespace console::question_reading {

// 网版 while 网版单选框 is checked, else QQ版; read at each use.
enum class Edition { Web, QQ };

// Pixels of the bound game window: x1, y1 top-left, x2, y2 bottom-right.
struct GameArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const GameArea&, const GameArea&) = default;
};

// Where the question line "题目：" + word shows.
GameArea QuestionArea(Edition edition);
// Where the give-up button shows while the player may answer.
GameArea GiveUpArea(Edition edition);

// ID编辑框's text as a number: its leading decimal digits, 0 when it does not start with a
// digit (the initial "识题ID", "-5", " 7"). Digits past what a handle can hold read as the
// largest 64-bit value, never as a wrapped-around small one.
std::int64_t GameIdFromText(std::string_view text);
inline bool GameIdPresent(std::string_view text) { return GameIdFromText(text) > 0; }

// The game window's class as the two editions' player has it.
inline constexpr std::string_view kDefaultGameClass = "FlashPlayer";
// The setting game_class without its blanks, or the default when it is unset or blank: a browser
// game's player names the browser's class (e.g. "chromium").
inline std::string_view GameClassOf(std::string_view setting) {
    setting = common::trimBlanks(setting);
    return setting.empty() ? kDefaultGameClass : setting;
}

// A window belongs to the game when its class name (as far as a 255-byte class buffer holds it)
// contains gameClass in any letter case.
bool IsGameWindowClass(std::string_view className, std::string_view gameClass = kDefaultGameClass);

// The word of a question line reading (code page 936): the reading without its first 6 bytes,
// "题目："; empty when the reading is 6 bytes or shorter.
std::string QuestionWordOf(std::string_view reading);

}  // namespace console::question_reading
