#pragma once
// Thread rule: plain values, for any thread.
#include <cstdint>

namespace platform {

// An X window id; 0 is no window. 32 bits wide in meaning, as the system's handles are.
using WindowHandle = std::uint32_t;

// A point in pixels of the primary screen, origin top-left.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace platform
