#include "console/recognition/worker_threads.h"

#include <QObject>

#include <condition_variable>
#include <thread>
#include <vector>

#include "platform/errors.h"

namespace console::recognition {
namespace {

struct RunningWorkers {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    std::vector<std::function<void()>> afterLast;  // run by the last worker to end
};

RunningWorkers& runningWorkers() {
    // Never destroyed: a worker may still finish while the program's statics go away.
    static auto* workers = new RunningWorkers;
    return *workers;
}

// A worker's exception ends its work, not the program.
void runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        platform::reportError(std::string("a worker thread failed: ") + error.what());
    }
}

}  // namespace

// Lives on the window thread as a child of the receiver; a queued call of wake() runs the posted
// results there.
class PostWaker : public QObject {
    Q_OBJECT
public:
    PostWaker(QObject* receiver, std::weak_ptr<WindowThreadPost> post) : QObject(receiver), post_(std::move(post)) {}

    Q_INVOKABLE void wake() {
        if (auto post = post_.lock()) post->runPosted();
    }

private:
    std::weak_ptr<WindowThreadPost> post_;
};

std::shared_ptr<WindowThreadPost> WindowThreadPost::create(QObject* receiver) {
    std::shared_ptr<WindowThreadPost> post(new WindowThreadPost);
    post->waker_ = new PostWaker(receiver, post);
    return post;
}

void WindowThreadPost::post(std::function<void()> result) {
    // Held while waking, so that the receiver (and the waker with it) cannot go between the
    // test and the call; the toolkit drops calls still queued for an object that has gone.
    std::lock_guard lock(mutex_);
    if (!waker_) return;
    posted_.push_back(std::move(result));
    QMetaObject::invokeMethod(waker_, "wake", Qt::QueuedConnection);
}

void WindowThreadPost::runPosted() {
    for (;;) {
        std::function<void()> result;
        {
            std::lock_guard lock(mutex_);
            if (!open_ || posted_.empty()) return;
            result = std::move(posted_.front());
            posted_.pop_front();
        }
        result();
    }
}

void WindowThreadPost::close() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        waker_ = nullptr;
        dropped.swap(posted_);
    }
}

bool WindowThreadPost::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void startWorker(std::function<void()> work) {
    RunningWorkers& workers = runningWorkers();
    {
        std::lock_guard lock(workers.mutex);
        ++workers.count;
    }
    std::thread([work = std::move(work), &workers]() mutable {
        runGuarded(work);
        // What the work holds (the component's objects) goes before the worker counts as done.
        work = nullptr;
        std::vector<std::function<void()>> afterLast;
        {
            std::lock_guard lock(workers.mutex);
            if (--workers.count == 0) afterLast.swap(workers.afterLast);
            workers.changed.notify_all();
        }
        for (auto& then : afterLast) runGuarded(then);
    }).detach();
}

void whenNoWorkerRuns(std::function<void()> work) {
    RunningWorkers& workers = runningWorkers();
    {
        std::lock_guard lock(workers.mutex);
        if (workers.count > 0) {
            workers.afterLast.push_back(std::move(work));
            return;
        }
    }
    work();
}

bool waitForWorkers(std::chrono::milliseconds limit) {
    RunningWorkers& workers = runningWorkers();
    std::unique_lock lock(workers.mutex);
    return workers.changed.wait_for(lock, limit, [&] { return workers.count == 0; });
}

}  // namespace console::recognition

#include "worker_threads.moc"
