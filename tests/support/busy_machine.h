#pragma once
// A machine kept busy, as a player's is while a game page, a video or a build runs: for as long
// as the object lives, `workers` threads spin at normal priority.
#include <atomic>
#include <thread>
#include <vector>

#include "common/non_copyable.h"

namespace testsupport {

class BusyMachine : common::NonCopyable {
public:
    explicit BusyMachine(int workers) {
        for (int i = 0; i < workers; ++i)
            threads_.emplace_back([this] {
                unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed)) spins_.store(++spin, std::memory_order_relaxed);
            });
    }
    ~BusyMachine() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long> spins_{0};  // the work, kept where the compiler cannot drop it
    std::vector<std::thread> threads_;
};

}  // namespace testsupport
