// 秒画: vertical runs on every second column, cut at 0x555554 on the whole colour value.
#include "drawtool/tracing/tracer.h"
#include "tests/drawtool/tracer/tracer_fixture.h"

namespace tracertest {
namespace {
using drawtool::QuickDraw;

using QuickDrawTest = TracerTest;

TEST_F(QuickDrawTest, PictureOnePixelWideDrawsNothing) {
    common::Picture picture = pictureFrom({"#", "#", "#"});
    QuickDraw(state, picture, 10, 10);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(QuickDrawTest, RunsOnEverySecondColumnEndAtTheFirstLightPixel) {
    // Column 0: one run reaching the bottom row. Column 2: a run ended by a light pixel, then a
    // run of the bottom pixel alone. Columns 1 and 3 are skipped; column 4 is the last column
    // and never drawn.
    common::Picture picture = pictureFrom({
        "..#.#",
        "####.",
        "#...#",
        "#####",
    });
    QuickDraw(state, picture, 100, 50);
    EXPECT_EQ(recorded(), (Events{
                              InputEvent::move(100, 51), InputEvent::press(100, 51),
                              InputEvent::release(100, 51),  // reached the bottom: no move
                              InputEvent::move(102, 50), InputEvent::press(102, 50),
                              InputEvent::move(102, 52), InputEvent::release(102, 52),
                              InputEvent::move(102, 53), InputEvent::press(102, 53),
                              InputEvent::release(102, 53),
                          }));
    EXPECT_FALSE(platform::memory::leftButtonHeld());
}

TEST_F(QuickDrawTest, CutComparesTheWholeColourValue) {
    struct Case {
        common::Colour colour;
        bool dark;
    };
    const Case cases[] = {
        {0x000000, true},  {0x555554, true},  {0x555555, false}, {0x0000FF, true},
        {0xFF0000, false}, {0xFFFFFF, false}, {0x545454, true},  {0x54FFFF, true},
    };
    for (const Case& c : cases) {
        platform::memory::clearRecordedInput();
        common::Picture picture(3, 1);
        picture.setPixel(0, 0, c.colour);
        QuickDraw(state, picture, 1, 1);
        const Events expected = c.dark ? Events{InputEvent::move(1, 1), InputEvent::press(1, 1),
                                                InputEvent::release(1, 1)}
                                       : Events{};
        EXPECT_EQ(recorded(), expected) << std::hex << c.colour;
    }
}

TEST_F(QuickDrawTest, IgnoresThresholdSpeedAndCancelAndLogsNothing) {
    common::Picture picture = pictureFrom({"..", "#."});
    state.threshold = 255;
    state.speedText = "not a number";
    state.cancelRequested = 1;
    int pumpCalls = 0;
    platform::setPendingEventsHook([&] { ++pumpCalls; });
    QuickDraw(state, picture, 0, 0);

    EXPECT_EQ(recorded(), (Events{InputEvent::move(0, 1), InputEvent::press(0, 1),
                                  InputEvent::release(0, 1)}));
    EXPECT_EQ(state.cancelRequested, 1) << "an F2 meanwhile waits for the next scan drawing";
    EXPECT_EQ(pumpCalls, 0);
    EXPECT_TRUE(logLines.empty());
}

}  // namespace
}  // namespace tracertest
