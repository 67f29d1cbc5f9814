// The settings file and its environment overrides.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/settings.h"

namespace {

TEST(Settings, ReadsKeysAndSkipsCommentsSectionsAndEmptyValues) {
    const auto settings = common::Settings::fromText(
        "; hosts\n[hosts]\n  game_host =  game.example  \r\n# nothing\nsearch_host=\nbroken line\n");
    EXPECT_EQ(settings.value("game_host"), "game.example");
    EXPECT_EQ(settings.value("search_host"), std::nullopt) << "empty is unset";
    EXPECT_EQ(settings.value("mail_password"), std::nullopt);
}

TEST(Settings, TheEnvironmentOverridesTheFile) {
    EXPECT_EQ(common::Settings::environmentName("game_host"), "ZORVEX_GAME_HOST");
    ::setenv("ZORVEX_GAME_HOST", "other.example", 1);
    const auto settings = common::Settings::fromText("game_host = game.example\n");
    EXPECT_EQ(settings.value("game_host"), "other.example");
    ::setenv("ZORVEX_GAME_HOST", "", 1);
    EXPECT_EQ(settings.value("game_host"), "game.example") << "an empty variable does not override";
    ::unsetenv("ZORVEX_GAME_HOST");
}

TEST(Settings, DefaultPathFollowsXdg) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = savedConfig ? savedConfig : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(common::Settings::defaultPath(), "/tmp/cfg/zorvex/settings.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(common::Settings::defaultPath(), "/home/player/.config/zorvex/settings.ini");
    if (savedConfig) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST(Settings, AMissingFileGivesNoValues) {
    EXPECT_EQ(common::Settings::fromFile("/nonexistent/zorvex/settings.ini").value("game_host"), std::nullopt);
}

}  // namespace
