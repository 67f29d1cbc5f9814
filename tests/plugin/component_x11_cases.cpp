// The component's members against a real window on a real X server: a game window of another
// program whose background shows the question field, the question and (on command) the give-up
// button. Built into one program without and one under a window manager (which frames the game
// window in a window of its own).
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/plugin/component_game_window.h"
#include "tests/plugin/component_fixture.h"
#include "tests/plugin/recogniser_fixture.h"

namespace {
using namespace std::chrono_literals;
using namespace plugin::testing;
using platform::ObjectRef;
using plugin::testing::GameWindow;

class ComponentOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponent();
        object = newScreenObject();
        ASSERT_NE(object, nullptr);
        configure(object, data.path());
    }
    void TearDown() override { object.reset(); }

    std::string giveUp() { return findGiveUp(object, 595, 135, 647, 161); }
    std::string question() { return readText(object, 402, 138, 595, 160); }

    DataFolder data;
    GameWindow game;
    ObjectRef object;
};

TEST_F(ComponentOnX11, TheBoundWindowsButtonAndQuestionAreReadWhereTheWindowIsNow) {
    ASSERT_EQ(bindTo(object, game.handle()).toInteger(), 1);
    EXPECT_EQ(giveUp(), "-1|-1|-1");
    EXPECT_EQ(question(), cp936("题A"));
    game.show(true);
    EXPECT_EQ(giveUp(), "0|600|140");
    game.move(5, 120);
    EXPECT_EQ(giveUp(), "0|600|140");
    EXPECT_EQ(question(), cp936("题A"));
    game.show(false);
    EXPECT_EQ(giveUp(), "-1|-1|-1");
}

TEST_F(ComponentOnX11, WhatCoversTheButtonIsWhatThePlayerSees) {
    ASSERT_EQ(bindTo(object, game.handle()).toInteger(), 1);
    game.show(true);
    const Window cover = game.coverButton();
    EXPECT_EQ(giveUp(), "-1|-1|-1");
    game.remove(cover);
    EXPECT_EQ(giveUp(), "0|600|140");
}

TEST_F(ComponentOnX11, AHandleThatIsNoWindowAndAWindowThatVanishedReadNothing) {
    game.show(true);
    EXPECT_EQ(bindTo(object, 0x7FFFFFF0).toInteger(), 0);
    EXPECT_EQ(giveUp(), "-1|-1|-1");
    ASSERT_EQ(bindTo(object, game.handle()).toInteger(), 1);
    EXPECT_EQ(giveUp(), "0|600|140");
    game.destroy();
    EXPECT_EQ(giveUp(), "-1|-1|-1");
    EXPECT_EQ(question(), "");
}

// Worker threads read while another binds the object again and again, as the console's threads
// do with no lock of their own; every answer is the bound window's whole answer.
TEST_F(ComponentOnX11, ReadsFromSeveralThreadsWhileTheObjectIsBoundAgain) {
    game.show(true);
    ASSERT_EQ(bindTo(object, game.handle()).toInteger(), 1);
    std::atomic<int> readersDone{0}, wrong{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        while (readersDone < 2) bindTo(object, game.handle());
    });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 30; ++i) {
                if (giveUp() != "0|600|140") ++wrong;
                if (question() != cp936("题A")) ++wrong;
            }
            ++readersDone;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
