#pragma once
// What a later start of the drawing tool hands the running one (platform/single_instance.h).
#include <cstdint>
#include <string_view>

namespace drawtool {

// The place's name: one drawing tool per desktop.
inline constexpr std::string_view kInstanceName = "zorvex";

// Come forward: a second start shows the running window instead of opening another.
inline constexpr std::uint32_t kComeForward = 1;
// A hotkey from the desktop's own shortcuts (zorvex --send KEY); the value holds the
// combination as the hotkey message's second parameter does (modifiers | key << 16).
inline constexpr std::uint32_t kSentHotKey = 2;

// How long a later start waits for the running one's answer.
inline constexpr int kInstanceAnswerMilliseconds = 5000;

}  // namespace drawtool
