// The memory desktop's running copies: the places claimed in this process, by program name.
#include "memory/memory_entries.h"

#include <string>
#include <utility>

#include "memory/memory_desktop.h"

namespace platform::memory {

bool claimInstance(std::string_view program, InstanceMessageHandler handler) {
    // try_emplace leaves an existing claim and its handler untouched and answers false.
    return desktop().instances.try_emplace(std::string(program), std::move(handler)).second;
}

void releaseInstance(std::string_view program) {
    auto& places = desktop().instances;
    if (auto found = places.find(program); found != places.end()) places.erase(found);
}

InstanceAnswer sendToInstance(std::string_view program, const InstanceMessage& message, int) {
    auto& places = desktop().instances;
    auto found = places.find(program);
    if (found == places.end()) return InstanceAnswer::NoneRunning;
    InstanceMessageHandler handler = found->second;  // the handler may give the place up
    // A place claimed with an empty handler counts as running but refuses.
    return handler && handler(message) ? InstanceAnswer::Taken : InstanceAnswer::Refused;
}

}  // namespace platform::memory
