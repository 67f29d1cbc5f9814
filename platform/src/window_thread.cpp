#include "platform/window_thread.h"

#include <deque>
#include <mutex>

#include "platform/backend.h"
#include "platform/event_source.h"
#include "x11/x11_connection.h"
#include "x11/x11_events.h"

namespace platform {
namespace {
std::mutex queueMutex;
std::deque<std::function<void()>> queue;
}  // namespace

void postToWindowThread(std::function<void()> task) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(task));
    }
    // Wake a window thread that sleeps on the X connection.
    if (activeBackend() == BackendKind::X11 && x11::connected()) x11::wakeWindowThread();
}

void runPostedTasks() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(queueMutex);
            if (queue.empty()) return;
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

}  // namespace platform
