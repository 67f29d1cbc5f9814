#pragma once
// The console's program state, owned by the window thread.
#include <array>
#include <cstdint>
#include <string>

#include "console/embedding/embedding.h"
#include "platform/automation.h"
#include "platform/types.h"

namespace console {

struct ConsoleState {
    platform::WindowHandle DrawingToolWindow = kNoWindow;
    std::int32_t DrawingToolProcessId = -1;
    // The two screen-automation objects; empty until the plugin is configured.
    std::array<platform::ObjectRef, 2> PluginObjects{};
    std::string LastRecognisedText;  // code page 936
    std::int32_t CaptureActive = 0;
};

}  // namespace console
