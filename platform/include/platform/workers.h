#pragma once
// Short work off the window thread, and the way back from it. A WorkerGroup starts each piece of
// work on a thread of its own; what a worker hands back (Worker::post) runs on the window thread
// through postToWindowThread (window_thread.h), in the order it was handed back, for as long as
// the group is open. Closing the group drops every result not yet run and all that come later,
// so an owner that closes its group before it goes never meets a late result.
//
// The window thread waits for workers only at an end, and only for a bounded time: a worker
// still running after its group's waitForWorkers() owns what it uses and is left to finish on
// its own (its results are dropped once the group is closed); the program's end
// (waitForAllWorkers) no longer waits for it. A worker's exception ends its work, not the
// program: it goes to the error sink.
//
// Thread rule: a group is made, started from, closed, cancelled, waited for and destroyed on the
// window thread, and its results run there; a Worker is used on its own worker's thread.
// waitForAllWorkers(): the window thread, at the program's end.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

struct WorkerGroupState;
struct WorkerRecord;

// What a piece of work is handed: the way back and the group's word to stop.
class Worker {
public:
    // Runs result on the window thread later, unless the group is closed by the time it would.
    void post(std::function<void()> result) const;
    // Raised by the group's cancel() (and its end): the work should end soon; its result is not
    // wanted.
    const std::atomic<bool>& cancelled() const;

private:
    friend class WorkerGroup;
    Worker(std::shared_ptr<WorkerGroupState> group, std::shared_ptr<WorkerRecord> record);
    std::shared_ptr<WorkerGroupState> group_;
    std::shared_ptr<WorkerRecord> record_;
};

class WorkerGroup {
public:
    WorkerGroup();
    // Closes and cancels; does not wait.
    ~WorkerGroup();

    // Starts work on a thread of its own. What the work holds is let go of before the worker
    // counts as ended.
    void start(std::function<void(const Worker&)> work);
    // Runs work on a worker and hands its result to done on the window thread.
    template <typename Work, typename Done>
    void run(Work work, Done done);

    // No result runs from now on, also none already handed back.
    void close();
    bool isOpen() const;
    // Raises the cancelled flag of every worker started so far; later ones start unflagged.
    void cancel();
    // Waits until none of the group's workers runs, at most limit; false when some still run:
    // those are given up (see above).
    bool waitForWorkers(std::chrono::milliseconds limit);
    // Runs then now when none of the group's workers runs, else on the last one to end, after
    // its work: what the workers use is let go of only once none uses it.
    void whenNoWorkerRuns(std::function<void()> then);

private:
    // Not copied: closing a copy would close the group.
    WorkerGroup(const WorkerGroup&) = delete;
    WorkerGroup& operator=(const WorkerGroup&) = delete;

    std::shared_ptr<WorkerGroupState> state_;
};

// The program's end: waits until no worker runs that its group has not given up, at most limit.
// False when some still run.
bool waitForAllWorkers(std::chrono::milliseconds limit);

template <typename Work, typename Done>
void WorkerGroup::run(Work work, Done done) {
    start([work = std::move(work), done = std::move(done)](const Worker& worker) mutable {
        auto result = std::make_shared<std::invoke_result_t<Work&>>(work());
        worker.post([done, result] { done(*result); });
    });
}

}  // namespace platform
