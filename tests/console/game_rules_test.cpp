// The rules of question reading that need no window: the game id typed in ID编辑框, which
// window classes are the game's (by default and as the setting game_class names them), and the
// word in a reading of the question line.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <string_view>

#include "common/text936.h"
#include "console/question_reading/game_rules.h"

namespace {

using namespace console::question_reading;

struct IdCase {
    const char* text;
    std::int64_t id;
};

class GameIdText : public ::testing::TestWithParam<IdCase> {};

TEST_P(GameIdText, ReadsTheLeadingDigits) {
    EXPECT_EQ(GameIdFromText(GetParam().text), GetParam().id) << '"' << GetParam().text << '"';
    EXPECT_EQ(GameIdPresent(GetParam().text), GetParam().id > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GameIdText,
    ::testing::Values(IdCase{"识题ID", 0}, IdCase{"0", 0}, IdCase{"", 0}, IdCase{"4194305", 4194305},
                      IdCase{"12abc", 12}, IdCase{"-5", 0}, IdCase{" 7", 0}, IdCase{"007", 7},
                      IdCase{"4294967295", 4294967295LL},
                      // Far too many digits saturate instead of wrapping round to a small handle.
                      IdCase{"99999999999999999999999", std::numeric_limits<std::int64_t>::max()}));

struct ClassCase {
    std::string name;
    bool game;
    std::string_view gameClass = kDefaultGameClass;
    friend void PrintTo(const ClassCase& c, std::ostream* os) {
        *os << '"' << c.name.substr(0, 40) << (c.name.size() > 40 ? "..." : "") << "\" against \"" << c.gameClass << '"';
    }
};

class GameWindowClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(GameWindowClass, ContainsTheGameClassInAnyLetterCase) {
    EXPECT_EQ(IsGameWindowClass(GetParam().name, GetParam().gameClass), GetParam().game)
        << GetParam().name << " against " << GetParam().gameClass;
}

INSTANTIATE_TEST_SUITE_P(
    Names, GameWindowClass,
    ::testing::Values(ClassCase{"FlashPlayer", true}, ClassCase{"flashplayer", true}, ClassCase{"FLASHPLAYER", true},
                      ClassCase{"MyFlashPlayerControl", true}, ClassCase{"xxfLaShPlAyEr", true},
                      ClassCase{"Flash Player", false}, ClassCase{"FlashPlaye", false}, ClassCase{"", false},
                      ClassCase{"TPictaroConsole", false}, ClassCase{"Chromium", false},
                      // A class buffer holds 255 bytes: a name past it is not seen.
                      ClassCase{std::string(250, 'x') + "FlashPlayer", false},
                      ClassCase{std::string(244, 'x') + "FlashPlayer", true},
                      // A browser named in game_class, written in any letter case.
                      ClassCase{"Chromium", true, "chromium"}, ClassCase{"chromium-browser", true, "CHROMIUM"},
                      ClassCase{"Google-chrome", true, "chrome"}, ClassCase{"firefox", false, "chromium"},
                      ClassCase{"FlashPlayer", false, "chromium"}, ClassCase{"Chromium", false, "chromium2"}));

struct GameClassCase {
    std::string_view setting;
    std::string_view gameClass;
};

class GameClassSetting : public ::testing::TestWithParam<GameClassCase> {};

TEST_P(GameClassSetting, ABlankValueKeepsFlashPlayer) {
    EXPECT_EQ(GameClassOf(GetParam().setting), GetParam().gameClass);
}

INSTANTIATE_TEST_SUITE_P(Values, GameClassSetting,
                         ::testing::Values(GameClassCase{"", "FlashPlayer"}, GameClassCase{" \t ", "FlashPlayer"},
                                           GameClassCase{"chromium", "chromium"}, GameClassCase{" chromium ", "chromium"},
                                           GameClassCase{"Firefox", "Firefox"}));

struct ReadingCase {
    std::string reading;  // UTF-8 here, code page 936 for the rule
    std::string word;
};

class QuestionWord : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(QuestionWord, DropsTheFirstSixBytes) {
    const std::string word = QuestionWordOf(common::utf8ToCp936(GetParam().reading));
    EXPECT_EQ(common::cp936ToUtf8(word), GetParam().word) << GetParam().reading;
}

INSTANTIATE_TEST_SUITE_P(Readings, QuestionWord,
                         ::testing::Values(ReadingCase{"题目：苹果", "苹果"}, ReadingCase{"题目：川", "川"},
                                           ReadingCase{"题目：川八小口", "川八小口"},
                                           ReadingCase{"题目：", ""}, ReadingCase{"题目", ""}, ReadingCase{"", ""},
                                           // Exactly six bytes of anything, or one more.
                                           ReadingCase{"abcdef", ""}, ReadingCase{"abcdefg", "g"}));

}  // namespace
