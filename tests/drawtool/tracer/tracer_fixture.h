#pragma once
// What the tracer tests share: the memory desktop with its recorded mouse, a drawing tool state
// whose log lines are kept, pictures drawn as text, and the expected events of a stroke.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/picture.h"
#include "drawtool/state/drawtool_state.h"
#include "memory/memory_desktop.h"
#include "memory/memory_input.h"
#include "platform/backend.h"
#include "platform/pending_events.h"
#include "tests/support/memory_desktop_test.h"
#include "tests/support/text_picture.h"

namespace tracertest {

using platform::Point;
using platform::memory::InputEvent;
using Events = std::vector<InputEvent>;

// '#' is black, 'r' pure red, every other character white; one text per row.
inline common::Picture pictureFrom(std::initializer_list<const char*> rows) {
    return testsupport::textPicture(rows, [](char c) {
        if (c == '#') return common::kBlack;
        if (c == 'r') return common::kMark;
        return common::kWhite;
    });
}

// One stroke over picture pixels, as the tracer plays it at the given speed: a move to the first
// pixel, then per pixel a wait (none at speed 0), the press before the first move, the move;
// the release at the last pixel.
inline Events strokeEvents(Point origin, const std::vector<Point>& pixels, int speed) {
    Events events;
    auto at = [&](Point p) { return Point{origin.x + p.x, origin.y + p.y}; };
    events.push_back(InputEvent::move(at(pixels.front()).x, at(pixels.front()).y));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (speed > 0) events.push_back(InputEvent::wait(speed));
        const Point p = at(pixels[i]);
        if (i == 0) events.push_back(InputEvent::press(p.x, p.y));
        events.push_back(InputEvent::move(p.x, p.y));
    }
    const Point last = at(pixels.back());
    events.push_back(InputEvent::release(last.x, last.y));
    return events;
}

inline std::vector<Point> run(Point from, Point step, int count) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) points.push_back({from.x + i * step.x, from.y + i * step.y});
    return points;
}

inline Events concat(std::initializer_list<Events> parts) {
    Events all;
    for (const Events& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class TracerTest : public testsupport::MemoryDesktopTest {
protected:
    void SetUp() override {
        MemoryDesktopTest::SetUp();
        state.log = [this](const std::string& line) { logLines.push_back(line); };
    }

    const Events& recorded() const { return platform::memory::recordedInput(); }

    drawtool::DrawToolState state;
    std::vector<std::string> logLines;
};

}  // namespace tracertest
