#include "platform/event_source.h"

#include "src/internal.h"

namespace platform {

void dispatchPlatformEvents() {
    backend().dispatchEvents();
    runPostedTasks();
}

bool platformEventsMayBePending() {
    // Every look is taken, not only the first that answers: each one resets what it noted.
    bool pending = postedTasksMayWait();
    pending |= takeSyntheticInputNote();
    pending |= backend().eventsMayBePending();
    return pending;
}

}  // namespace platform
