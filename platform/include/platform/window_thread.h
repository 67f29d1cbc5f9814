#pragma once
// Work handed from worker threads to the window thread: a posted task runs inside
// dispatchPlatformEvents() on the window thread, in posting order. This is the one way back to
// the window thread; workers.h builds its workers' results on it.
//
// A post wakes a window thread asleep on the desktop's connection (the backend's wake-up), and
// through the toolkit's waker a window thread asleep in the toolkit's loop, which then
// dispatches (the Qt event pump of platform/qt sets it). Without either, posted tasks wait for
// the next dispatchPlatformEvents().
//
// Thread rule: postToWindowThread() from any thread; setWindowThreadWaker() on the window thread.
#include <functional>

namespace platform {

// Safe from any thread.
void postToWindowThread(std::function<void()> task);

// wake runs on the posting thread after each post, so it must be safe from any thread and must
// not block; an empty function removes it. Once this returns, the waker it replaced no longer
// runs.
void setWindowThreadWaker(std::function<void()> wake);

}  // namespace platform
