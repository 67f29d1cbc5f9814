/*
 * Passes the claiming, releasing and messaging of a program's single instance to the backend,
 * which keeps the handler and gives the answers; no state is held here.
 */
#include "platform/single_instance.h"

#include <utility>

#include "src/internal.h"

namespace platform {

bool claimInstance(std::string_view program, InstanceMessageHandler handler) {
    return backend().claimInstance(program, std::move(handler));
}

void releaseInstance(std::string_view program) { backend().releaseInstance(program); }

InstanceAnswer sendToInstance(std::string_view program, const InstanceMessage& message, int timeoutMilliseconds) {
    return backend().sendToInstance(program, message, timeoutMilliseconds);
}

}  // namespace platform
