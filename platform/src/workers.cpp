#include "platform/workers.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/window_thread.h"

namespace platform {

// One running worker. Its fields other than cancelled are under the registry's lock.
struct WorkerRecord {
    std::atomic<bool> cancelled{false};
    bool awaitedAtExit = true;  // false once its group gave it up
};

struct WorkerGroupState {
    // Read where the results run, on the window thread; atomic for the tools' sake.
    std::atomic<bool> open{true};
    // Under the registry's lock.
    std::vector<std::shared_ptr<WorkerRecord>> running;
    std::vector<std::function<void()>> afterLast;  // run by the last worker to end
};

namespace {

// Every group's counts, under one lock: workers are few and short.
struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    int awaitedAtExit = 0;
};

Registry& registry() {
    // Never destroyed: a given-up worker may still end while the program's statics go away.
    static auto* registry = new Registry;
    return *registry;
}

void runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        reportError(ErrorKind::Worker, std::string("a worker thread failed: ") + error.what());
    } catch (...) {
        reportError(ErrorKind::Worker, "a worker thread failed");
    }
}

// Under the registry's lock: the record no longer counts for the program's end.
void giveUp(Registry& r, WorkerRecord& record) {
    if (!record.awaitedAtExit) return;
    record.awaitedAtExit = false;
    --r.awaitedAtExit;
}

}  // namespace

Worker::Worker(std::shared_ptr<WorkerGroupState> group, std::shared_ptr<WorkerRecord> record)
    : group_(std::move(group)), record_(std::move(record)) {}

void Worker::post(std::function<void()> result) const {
    // The group's state, not the group: the owner may be gone by the time this runs.
    postToWindowThread([group = group_, result = std::move(result)] {
        if (group->open.load()) result();
    });
}

const std::atomic<bool>& Worker::cancelled() const { return record_->cancelled; }

WorkerGroup::WorkerGroup() : state_(std::make_shared<WorkerGroupState>()) {}

WorkerGroup::~WorkerGroup() {
    close();
    cancel();
}

void WorkerGroup::start(std::function<void(const Worker&)> work) {
    Registry& r = registry();
    auto record = std::make_shared<WorkerRecord>();
    {
        std::lock_guard lock(r.mutex);
        state_->running.push_back(record);
        ++r.awaitedAtExit;
    }
    auto end = [&r, state = state_, record] {
        std::vector<std::function<void()>> afterLast;
        {
            std::lock_guard lock(r.mutex);
            giveUp(r, *record);
            std::erase(state->running, record);
            if (state->running.empty()) afterLast.swap(state->afterLast);
            r.changed.notify_all();
        }
        for (auto& then : afterLast) runGuarded(then);
    };
    try {
        std::thread([work = std::move(work), worker = Worker(state_, record), end]() mutable {
            runGuarded([&] { work(worker); });
            // What the work holds (a component's objects, a page's session) goes before the
            // worker counts as ended.
            work = nullptr;
            worker = Worker({}, {});
            end();
        }).detach();
    } catch (...) {
        end();
        throw;
    }
}

void WorkerGroup::close() { state_->open.store(false); }

bool WorkerGroup::isOpen() const { return state_->open.load(); }

void WorkerGroup::cancel() {
    std::lock_guard lock(registry().mutex);
    for (auto& record : state_->running) record->cancelled.store(true);
}

bool WorkerGroup::waitForWorkers(std::chrono::milliseconds limit) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    if (r.changed.wait_for(lock, limit, [&] { return state_->running.empty(); })) return true;
    for (auto& record : state_->running) giveUp(r, *record);
    return false;
}

void WorkerGroup::whenNoWorkerRuns(std::function<void()> then) {
    {
        std::lock_guard lock(registry().mutex);
        if (!state_->running.empty()) {
            state_->afterLast.push_back(std::move(then));
            return;
        }
    }
    then();
}

bool waitForAllWorkers(std::chrono::milliseconds limit) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    return r.changed.wait_for(lock, limit, [&] { return r.awaitedAtExit == 0; });
}

}  // namespace platform
