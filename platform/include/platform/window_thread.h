#pragma once
// Work handed from worker threads to the window thread: a posted task runs inside
// dispatchPlatformEvents() on the window thread, in posting order.
//
// Thread rule: postToWindowThread() from any thread.
#include <functional>

namespace platform {

// Safe from any thread.
void postToWindowThread(std::function<void()> task);

}  // namespace platform
