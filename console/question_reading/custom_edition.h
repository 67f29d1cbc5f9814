#pragma once
// The 自定义 edition, for a game in a browser: its areas are marked by the player over the bound
// game window and kept in the settings, relative to that window; its question line is read with
// the colours of the marked area's background, against a dictionary made from the browser's own
// drawing, and a reading loses the prefix the player set (none by default).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/picture.h"
#include "common/settings.h"
#include "console/question_reading/game_rules.h"

namespace console::question_reading {

inline constexpr const char* kCustomFolderName = "custom";
inline constexpr const char* kCustomDictionaryFile = "browser_text.txt";
inline constexpr const char* kCustomGiveUpPicture = "giveup.bmp";
inline constexpr const char* kDefaultPageFontFamily = "Noto Sans CJK SC";
inline constexpr int kDefaultPageFontSize = 16;
// How far the give-up button may lie from where it was marked (a page laid out again, a scroll
// of a pixel or two) and still be found.
inline constexpr int kGiveUpSearchMargin = 8;
// The deviation from the background that still counts as background: the faintest edge pixels
// of anti-aliased text stay out, so that characters that touch only through them come apart.
inline constexpr const char* kBackgroundDeviation = "3f3f3f";

struct CustomEdition {
    std::optional<GameArea> questionArea;
    std::optional<GameArea> giveUpArea;
    std::string textColours;  // the component's colour description; empty until marked
    // The question text's own colour as marked (common::Picture's 0x00BBGGRR), which the sheet
    // the dictionary is built from is drawn in.
    std::optional<common::Colour> ink;
    std::string prefix;       // code page 936
    std::string fontFamily = kDefaultPageFontFamily;
    int fontSize = kDefaultPageFontSize;
};

// The edition as the settings keep it; values that do not read (an area that is no rectangle, a
// size out of 6-96 px) leave the part unmarked or at its default.
CustomEdition CustomEditionFrom(const common::Settings& settings);

// "x1,y1,x2,y2" with 0 <= x1 < x2, 0 <= y1 < y2, each at most the largest window; blanks allowed.
std::optional<GameArea> ParseGameArea(std::string_view text);
std::string GameAreaText(GameArea area);

// Where the give-up button is looked for: the marked area grown by kGiveUpSearchMargin, never
// left of or above the window.
GameArea GiveUpSearchArea(GameArea marked);

// The colours of a marked question line; both empty for an empty picture.
struct LineColours {
    // The description it is read with: its most frequent colour (the question field) as
    // "b@RRGGBB-3f3f3f".
    std::string textColours;
    // Its text's colour: of its pixels, the one farthest from the field, as "rrggbb".
    std::string ink;
};
LineColours LineColoursOf(const common::Picture& area);

// The field's colour of a description "b@RRGGBB…" as LineColoursOf makes it; nothing for any other.
std::optional<common::Colour> FieldColourOf(std::string_view textColours);
// "rrggbb" (blanks around allowed) as a picture colour.
std::optional<common::Colour> ParseColour(std::string_view text);

// The word of a reading of the custom question area: what follows the prefix's first appearance,
// the whole reading when there is no prefix, and nothing when the reading does not hold the
// prefix (the line shows no question).
std::string QuestionWordAfterPrefix(std::string_view reading, std::string_view prefix);

// Where the edition's own files go (the dictionary and the give-up picture): "custom" beside the
// settings file, else in the fallback folder (the console's writable folder).
std::filesystem::path CustomEditionFolder(const common::Settings& settings, const std::filesystem::path& fallback);

}  // namespace console::question_reading
