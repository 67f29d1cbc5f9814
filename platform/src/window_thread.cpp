#include "platform/window_thread.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/backend.h"
#include "platform/event_source.h"
#include "src/input_activity.h"
#include "x11/x11_connection.h"
#include "x11/x11_events.h"

namespace platform {
namespace {
std::mutex queueMutex;
std::deque<std::function<void()>> queue;
// Whether the queue may hold tasks: the drawing scan pumps at every pixel position, so the
// common empty case must not take the lock.
std::atomic<bool> mayHaveTasks{false};
}  // namespace

void postToWindowThread(std::function<void()> task) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(task));
        mayHaveTasks.store(true, std::memory_order_release);
    }
    // Wake a window thread that sleeps on the X connection.
    if (activeBackend() == BackendKind::X11 && x11::connected()) x11::wakeWindowThread();
}

void runPostedTasks() {
    if (!mayHaveTasks.load(std::memory_order_acquire)) return;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(queueMutex);
            if (queue.empty()) {
                mayHaveTasks.store(false, std::memory_order_relaxed);
                return;
            }
            task = std::move(queue.front());
            queue.pop_front();
        }
        task();
    }
}

void dispatchPlatformEvents() {
    if (activeBackend() == BackendKind::X11) x11::dispatchPendingEvents();
    runPostedTasks();
}

bool platformEventsMayBePending() {
    bool pending = mayHaveTasks.load(std::memory_order_acquire);
    pending |= takeSyntheticInputNote();
    if (activeBackend() == BackendKind::X11) pending |= x11::eventsMayBePending();
    return pending;
}

}  // namespace platform
