#pragma once
// The console's short worker threads and the way back from them. A worker is started and not
// waited for; what it finds reaches the window through a WindowThreadPost, which runs the
// results on the window thread in the order the workers handed them in, and drops them once
// the window has begun to close.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace console::recognition {

class WindowThreadPost : public std::enable_shared_from_this<WindowThreadPost> {
public:
    // Window thread. receiver lives on the window thread and must outlive close(); the results
    // run there.
    static std::shared_ptr<WindowThreadPost> create(QObject* receiver);

    // Any thread: runs result on the window thread later, unless close() comes first.
    void post(std::function<void()> result);
    // Window thread: no result runs from now on, also none already posted.
    void close();
    bool isOpen() const;

    // Window thread: runs the results handed in so far (the toolkit calls it after a post).
    void runPosted();

private:
    WindowThreadPost() = default;

    // The hand-over goes through our own lock, so that the results' data pass from the worker
    // to the window thread under a lock that every tool sees; the toolkit only wakes the window
    // thread.
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    QObject* waker_ = nullptr;  // a child of the receiver; null once closed
    bool open_ = true;
};

// Starts work on a thread of its own, not waited for.
void startWorker(std::function<void()> work);
// Exit: waits until no worker runs or the time is up; false when some still run.
bool waitForWorkers(std::chrono::milliseconds limit);
// Runs work now when no worker runs, else on the last worker to end, after its work: what the
// workers use (the component's objects) is let go of only once none uses it.
void whenNoWorkerRuns(std::function<void()> work);

}  // namespace console::recognition
