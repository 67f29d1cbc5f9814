// The layer's workers: what they hand back runs on the window thread in the order it was handed
// back, a closed group drops its late results, and the ends wait for a bounded time only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/event_source.h"
#include "platform/workers.h"

namespace {

using namespace std::chrono_literals;
using platform::Worker;
using platform::WorkerGroup;

// Holds the workers that pass it until the test opens it.
class Gate {
public:
    // Notifies while holding the lock, so a thread that passes cannot go on and destroy the gate
    // while it is still being notified. The gate never closes again, so later calls of pass return
    // at once.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // The condition is tested under the lock before and after each wait, so a gate opened earlier
    // and a spurious wake-up are both handled.
    void pass() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// Polls every millisecond. The time is looked at only after done has said no, so done is asked at
// least once even with a limit of 0.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The window thread is the test's; the posted results run in its dispatch.
bool dispatchUntil(const std::function<bool()>& done) {
    // Dispatches before each question, on the calling thread, so results that are already posted
    // run before done looks for their effect.
    return eventually([&] {
        platform::dispatchPlatformEvents();
        return done();
    });
}

class Workers : public ::testing::Test {
protected:
    void SetUp() override { platform::openBackend(platform::BackendKind::Memory); }
    void TearDown() override {
        // No worker of one test reaches into the next.
        EXPECT_TRUE(platform::waitForAllWorkers(10s));
        // Comes after the wait, when no worker of the test can post any more, and before the
        // backend closes, so leftover results run or are dropped here.
        platform::dispatchPlatformEvents();
        platform::closeBackend();
    }
};

TEST_F(Workers, ResultsRunOnTheWindowThreadInTheOrderTheyWereHandedBack) {
    WorkerGroup group;
    constexpr int kWorkers = 4, kEach = 200;
    std::mutex handBack;  // makes "handed back earlier" well defined across the workers
    int next = 0;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    for (int w = 0; w < kWorkers; ++w)
        group.start([&](const Worker& worker) {
            for (int i = 0; i < kEach; ++i) {
                // Taking the number and posting have to be one step. Otherwise one worker could
                // take 5, another take 6 and post first, and the order would look wrong without
                // being so.
                std::lock_guard lock(handBack);
                // next++ runs on the worker, under the lock, when the result is made. The body
                // runs later in the dispatch on the test's thread, so ran and threads need no
                // lock.
                worker.post([&, number = next++] {
                    ran.push_back(number);
                    threads.push_back(std::this_thread::get_id());
                });
            }
        });
    // Waits for all 4 * 200 = 800 results; number i must then stand at place i.
    ASSERT_TRUE(dispatchUntil([&] { return ran.size() == kWorkers * kEach; }));
    for (int i = 0; i < kWorkers * kEach; ++i) ASSERT_EQ(ran[i], i);
    for (const auto& thread : threads) ASSERT_EQ(thread, std::this_thread::get_id());
}

TEST_F(Workers, RunHandsTheWorkersResultToDoneOnTheWindowThread) {
    WorkerGroup group;
    const std::thread::id windowThread = std::this_thread::get_id();
    std::thread::id workThread, doneThread;
    std::optional<std::string> got;
    group.run(
        [&] {
            workThread = std::this_thread::get_id();
            return std::string("题目");
        },
        [&](const std::string& result) {
            doneThread = std::this_thread::get_id();
            got = result;
        });
    // got is set last in the done callback, so once it has a value both thread ids have been
    // written.
    ASSERT_TRUE(dispatchUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, "题目");
    EXPECT_NE(workThread, windowThread);
    EXPECT_EQ(doneThread, windowThread);
}

struct LateCase {
    const char* what;
    bool handedBackBeforeTheClose;  // else after it
    bool groupDestroyed;            // the owner goes with its group, rather than only closing it
};

class LateResults : public Workers, public ::testing::WithParamInterface<LateCase> {};

// The result reaches into its owner, which is gone with its group: under AddressSanitizer a
// result that ran would also be caught using freed memory.
TEST_P(LateResults, AreDroppedOnceTheGroupIsClosed) {
    struct Owner {
        int shown = 0;
        // Declared last, so it is destroyed first: the group has closed before shown goes.
        WorkerGroup group;
    };
    auto owner = std::make_unique<Owner>();
    // A plain pointer, since the result must not keep the owner alive. After owner.reset() it
    // dangles, which is why a dropped result must never run.
    Owner* const self = owner.get();
    Gate gate;
    std::atomic<bool> handedBack{false};
    int ran = 0;
    const bool before = GetParam().handedBackBeforeTheClose;
    owner->group.start([&gate, &handedBack, &ran, before, self](const Worker& worker) {
        // In the "after" cases the worker stops here until the group has been closed or destroyed,
        // so its post surely comes late.
        if (!before) gate.pass();
        worker.post([&ran, self] {
            ++ran;
            ++self->shown;
        });
        // Set once post has returned, so the test knows that the result was handed back and not
        // merely that the worker runs.
        handedBack = true;
    });
    // Another owner's results go on coming back, in the same dispatch.
    WorkerGroup other;
    bool otherShown = false;

    if (before) {
        // Waits without dispatching: the result has to be still queued, not yet run, when the
        // group closes.
        ASSERT_TRUE(eventually([&] { return handedBack.load(); }));
    }
    if (GetParam().groupDestroyed) {
        owner.reset();
    } else {
        owner->group.close();
        EXPECT_FALSE(owner->group.isOpen());
    }
    gate.open();
    ASSERT_TRUE(eventually([&] { return handedBack.load(); }));
    ASSERT_TRUE(platform::waitForAllWorkers(10s));
    // This result is posted after the late one was handed back. Results run in that order, so once
    // otherShown is true a late result that was going to run would have done so.
    other.start([&otherShown](const Worker& worker) { worker.post([&otherShown] { otherShown = true; }); });
    ASSERT_TRUE(dispatchUntil([&] { return otherShown; }));
    EXPECT_EQ(ran, 0);
    // Null where the owner was destroyed, which leaves ran as the only witness.
    if (owner) {
        EXPECT_EQ(owner->shown, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, LateResults,
                         ::testing::Values(LateCase{"handed back before the close, not yet run", true, false},
                                           LateCase{"handed back after the close", false, false},
                                           LateCase{"handed back before the owner and its group went", true, true},
                                           LateCase{"handed back after the owner and its group went", false, true}),
                         [](const auto& info) { return std::string(info.param.handedBackBeforeTheClose ? "Before" : "After") +
                                                       (info.param.groupDestroyed ? "TheGroupWent" : "TheClose"); });

TEST_F(Workers, WaitingForAGroupEndsWhenItsWorkersHaveEnded) {
    WorkerGroup group;
    Gate gate;
    std::atomic<int> ended{0};
    for (int i = 0; i < 2; ++i)
        group.start([&](const Worker&) {
            gate.pass();
            ++ended;
        });
    std::thread opener([&] {
        // Gives the main thread time to be inside the wait before the workers can end.
        std::this_thread::sleep_for(50ms);
        gate.open();
    });
    EXPECT_TRUE(group.waitForWorkers(10s));
    EXPECT_EQ(ended.load(), 2);
    // The opener uses the gate, so it is joined before the gate goes out of scope.
    opener.join();
    EXPECT_TRUE(group.waitForWorkers(0ms)) << "none runs: no wait";
}

// A worker still running after its group's bounded wait is given up: the program's end does not
// wait for it, but still waits for the workers of the groups that did not give theirs up.
TEST_F(Workers, AWorkerStillRunningAfterItsGroupsWaitIsGivenUp) {
    WorkerGroup stuck, fetching;
    Gate stuckGate, fetchGate;
    stuck.start([&](const Worker&) { stuckGate.pass(); });
    fetching.start([&](const Worker&) { fetchGate.pass(); });

    EXPECT_FALSE(stuck.waitForWorkers(20ms));
    // Times out because of fetching alone. Its group never gave its worker up, so the program-wide
    // wait still counts it.
    EXPECT_FALSE(platform::waitForAllWorkers(20ms)) << "the fetch is still awaited";
    fetchGate.open();
    EXPECT_TRUE(platform::waitForAllWorkers(10s)) << "the given-up worker is not";

    // The worker refers to stuckGate, a local, and the program-wide wait in TearDown no longer
    // covers it. It has to end before this test returns, and only its group can still wait for it.
    stuckGate.open();
    EXPECT_TRUE(stuck.waitForWorkers(10s)) << "its group still sees it end";
}

TEST_F(Workers, WhatWorkersUseIsLetGoOfOnlyOnceNoneRuns) {
    WorkerGroup group;
    auto used = std::make_shared<int>(0);  // stands for the component's objects
    std::weak_ptr<int> watch = used;
    Gate gate;
    std::atomic<int> ended{0};
    for (int i = 0; i < 2; ++i)
        group.start([&gate, &ended, used](const Worker&) {
            gate.pass();
            ++ended;
        });
    // Leaves only the copies held by the two work functions, so watch expires exactly when both of
    // those have been destroyed.
    used.reset();
    // Guards what the callback writes on a worker's thread and this thread reads.
    std::mutex m;
    int thenRuns = 0;
    // This and heldThen start at values the checks at the end reject, so a callback that did not
    // fill them in cannot pass.
    int endedThen = -1;
    bool heldThen = true;
    std::thread::id thenThread;
    group.whenNoWorkerRuns([&] {
        std::lock_guard lock(m);
        ++thenRuns;
        endedThen = ended.load();
        heldThen = !watch.expired();
        thenThread = std::this_thread::get_id();
    });
    {
        std::lock_guard lock(m);
        EXPECT_EQ(thenRuns, 0) << "two workers still run";
    }
    gate.open();
    ASSERT_TRUE(group.waitForWorkers(10s));
    // The wait for the workers is not taken to mean that the callback has finished too, so its
    // effect is polled for under the lock.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(m);
        return thenRuns > 0;
    }));
    std::lock_guard lock(m);
    EXPECT_EQ(thenRuns, 1);
    EXPECT_EQ(endedThen, 2);
    EXPECT_FALSE(heldThen) << "what the work held went before the worker counted as ended";
    EXPECT_NE(thenThread, std::this_thread::get_id()) << "run by the last worker to end";
}

TEST_F(Workers, WhenNoWorkerRunsRunsAtOnceOnAnIdleGroup) {
    WorkerGroup group;
    std::thread::id thread;
    group.whenNoWorkerRuns([&] { thread = std::this_thread::get_id(); });
    // Read straight after the call, without waiting or locking: with no worker running the
    // callback has to run inside the call, on the caller's thread.
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(Workers, CancelFlagsTheWorkersStartedSoFarOnly) {
    WorkerGroup group;
    // laterFlagged starts true so that the second worker has to run and clear it.
    std::atomic<bool> started{false}, sawCancel{false}, laterFlagged{true};
    group.start([&](const Worker& worker) {
        started = true;
        sawCancel = eventually([&] { return worker.cancelled().load(); });
    });
    // The first worker must be running before the cancel, so that it sees its flag change while it
    // works.
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    group.cancel();
    // Started after the cancel on the same group: the earlier cancel must not reach it.
    group.start([&](const Worker& worker) { laterFlagged = worker.cancelled().load(); });
    ASSERT_TRUE(group.waitForWorkers(10s));
    EXPECT_TRUE(sawCancel.load());
    EXPECT_FALSE(laterFlagged.load());
}

TEST_F(Workers, TheGroupsEndCancelsItsWorkersWithoutWaiting) {
    // The gate and sawCancel stand outside the block because the worker goes on using them after
    // its group is gone.
    Gate done;
    std::atomic<bool> sawCancel{false};
    {
        WorkerGroup group;
        // Lives only inside the block. That is enough because the worker writes it once, and the
        // block is not left before that write has been seen.
        std::atomic<bool> started{false};
        group.start([&](const Worker& worker) {
            started = true;
            sawCancel = eventually([&] { return worker.cancelled().load(); });
            done.open();
        });
        ASSERT_TRUE(eventually([&] { return started.load(); }));
    }
    // The group can no longer be waited for, so the gate tells when the worker is through.
    // sawCancel is stored before the gate opens.
    done.pass();
    EXPECT_TRUE(sawCancel.load());
}

TEST_F(Workers, AWorkersErrorGoesToTheSinkAndEndsOnlyThatWorker) {
    // The sink may be called on the worker's thread, so the list is shared between threads.
    std::mutex m;
    std::vector<std::string> reported;
    platform::setErrorSink([&](const std::string& message) {
        std::lock_guard lock(m);
        reported.push_back(message);
    });
    WorkerGroup group;
    bool shown = false;
    group.start([](const Worker&) { throw std::runtime_error("the component went away"); });
    group.start([&shown](const Worker& worker) { worker.post([&shown] { shown = true; }); });
    EXPECT_TRUE(group.waitForWorkers(10s));
    // The second worker of the same group still delivers its result, so the exception ended only
    // the thread it was thrown on.
    EXPECT_TRUE(dispatchUntil([&] { return shown; }));
    // The sink refers to locals of this test and is taken away before they go.
    platform::setErrorSink({});
    std::lock_guard lock(m);
    EXPECT_EQ(reported, (std::vector<std::string>{"a worker thread failed: the component went away"}));
}

}  // namespace
