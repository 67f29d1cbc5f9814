#include "platform/event_source.h"

#include "src/internal.h"

namespace platform {

int eventSourceFd() { return backend().eventSourceFd(); }

void dispatchPlatformEvents() {
    backend().dispatchEvents();
    runPostedTasks();
}

}  // namespace platform
