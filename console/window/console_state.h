#pragma once
// The console's program state, owned by the window thread.
#include <array>
#include <cstdint>
#include <string>

#include "platform/automation.h"
#include "platform/types.h"

namespace console {

// -1 as a 32-bit handle: no drawing tool window was found.
inline constexpr platform::WindowHandle kNoWindow = 0xFFFFFFFFu;

struct ConsoleState {
    platform::WindowHandle DrawingToolWindow = kNoWindow;
    std::int32_t DrawingToolProcessId = -1;
    // The two screen-automation objects; empty until the plugin is configured.
    std::array<platform::ObjectRef, 2> PluginObjects{};
    std::string LastRecognisedText;  // code page 936
    std::int32_t CaptureActive = 0;
};

}  // namespace console
