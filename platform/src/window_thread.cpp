#include "platform/window_thread.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "src/internal.h"

namespace platform {
namespace {
std::mutex queueMutex;
std::deque<std::function<void()>> queue;
// Whether the queue may hold tasks: the drawing scan pumps at every pixel position, so the
// common empty case must not take the lock.
std::atomic<bool> mayHaveTasks{false};
// The toolkit's waker, called under its own lock so that removing it waits for a call under way.
std::mutex wakerMutex;
std::function<void()> toolkitWaker;
}  // namespace

void postToWindowThread(std::function<void()> task) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(task));
        mayHaveTasks.store(true, std::memory_order_release);
    }
    // Wake a window thread that sleeps on the desktop's connection.
    backend().wakeWindowThread();
    // And one asleep in the toolkit's loop (the memory desktop has no connection to wake it).
    std::lock_guard lock(wakerMutex);
    if (toolkitWaker) toolkitWaker();
}

void setWindowThreadWaker(std::function<void()> wake) {
    std::lock_guard lock(wakerMutex);
    toolkitWaker = std::move(wake);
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

bool postedTasksMayWait() { return mayHaveTasks.load(std::memory_order_acquire); }

}  // namespace platform
