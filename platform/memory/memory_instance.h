#pragma once
// The memory desktop's running copies: the places claimed in this process, by program name.
#include <string_view>

#include "platform/single_instance.h"

namespace platform::memory {

bool claimInstance(std::string_view program, InstanceMessageHandler handler);
void releaseInstance(std::string_view program);
InstanceAnswer sendToInstance(std::string_view program, const InstanceMessage& message, int timeoutMilliseconds);

}  // namespace platform::memory
