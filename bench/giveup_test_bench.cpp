// The console's give-up test on the real path: member 151 of KEplugin.so on a game window of an
// Xvfb server (reading only the give-up rectangle of the bound window), beside the same search
// done on a capture of the whole screen cut to that rectangle, in the same run on the same server
// (no window manager).
// Both answers must agree. Starts its own Xvfb.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "common/picture.h"
#include "console/plugin/component_names.h"
#include "console/plugin/giveup_picture.h"
#include "console/plugin/picture_find.h"
#include "platform/automation.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/window_placement.h"
#include "tests/plugin/component_fixture.h"
#include "tests/plugin/component_game_window.h"
#include "tests/support/xvfb_display.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 300;
constexpr int kPeerRounds = 20;  // a whole screen each
constexpr int kRect[4] = {595, 135, 647, 161};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main() {
    testsupport::XvfbDisplay xvfb(1920, 1080);
    platform::openBackend(platform::BackendKind::X11);
    plugin::testing::DataFolder data;
    plugin::testing::GameWindow game;
    game.show(true);
    if (!platform::registerComponentLibrary(KEPLUGIN_PATH)) return 1;
    platform::ObjectRef object = platform::createAutomationObject(plugin::kScreenClassName);
    plugin::testing::configure(object, data.path());
    plugin::testing::bindTo(object, game.handle());

    std::string answer;
    const Clock::time_point componentStart = Clock::now();
    for (int i = 0; i < kRounds; ++i) answer = plugin::testing::findGiveUp(object, kRect[0], kRect[1], kRect[2], kRect[3]);
    const double component = secondsSince(componentStart) / kRounds;

    // The peer: the whole screen, then the rectangle cut out where the window's inside is.
    const common::Picture button = plugin::drawGiveUpButton();
    // Without a window manager the window's rectangle is its inside.
    const std::optional<platform::Rect> inside = platform::windowRect(game.handle());
    if (!inside) return 1;
    const int insideLeft = inside->left, insideTop = inside->top;
    std::string peerAnswer;
    const Clock::time_point peerStart = Clock::now();
    for (int i = 0; i < kPeerRounds; ++i) {
        const common::Picture screen = platform::captureScreen();
        common::Picture area(kRect[2] - kRect[0], kRect[3] - kRect[1]);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                area.setPixel(x, y, screen.pixel(insideLeft + kRect[0] + x, insideTop + kRect[1] + y));
        const auto found = plugin::findPicture(area, button, {}, 1.0, plugin::SearchDirection::TopRight);
        peerAnswer = found ? "0|" + std::to_string(kRect[0] + found->x) + "|" + std::to_string(kRect[1] + found->y)
                           : "-1|-1|-1";
    }
    const double peer = secondsSince(peerStart) / kPeerRounds;

    std::printf("member 151 on the bound window: %.3f ms per test, answer %s\n", component * 1e3, answer.c_str());
    std::printf("whole-screen capture and cut:   %.3f ms per test, answer %s\n", peer * 1e3, peerAnswer.c_str());
    if (answer != peerAnswer || answer != "0|600|140") {
        std::printf("the answers differ\n");
        return 1;
    }
    object.reset();
    platform::closeBackend();
    std::printf("give-up test speedup vs whole-screen capture: %.1fx\n", peer / component);
    return 0;
}
