// The static engine: each load on a worker of its own (fetch, HTML5 parse, pictures).
#include <atomic>
#include <thread>
#include <vector>

#include "page/page_fetch.h"
#include "page/page_engine.h"

namespace platform::page {
namespace {

struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::shared_ptr<std::atomic<bool>> finished;
};

class StaticPageEngine : public PageEngine {
public:
    ~StaticPageEngine() override {
        cancel();
        // A cancelled transfer ends within a fraction of a second; a worker still busy after that
        // is inside a parse that cannot be interrupted. It owns what it uses, and its result is
        // dropped, so it is left to finish on its own rather than holding up the window thread.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (Worker& w : workers_) {
            while (!w.finished->load() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (w.finished->load())
                w.thread.join();
            else
                w.thread.detach();
        }
    }

    void load(const std::string& address, const LoadSettings& settings, Done done) override {
        cancel();
        reapFinished();
        Worker worker{{}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
        worker.thread = std::thread([address, settings, done = std::move(done), session = session_,
                                     cancelled = worker.cancelled, finished = worker.finished] {
            std::shared_ptr<PageModel> model;
            try {
                model = loadPage(*session, address, settings, *cancelled);
            } catch (...) {
                // Out of memory on a huge page, or the like: the page shows empty, as an error page.
                if (!*cancelled) model = emptyPageModel(address);
            }
            if (model && !*cancelled) done(std::move(model));
            finished->store(true);
        });
        workers_.push_back(std::move(worker));
    }

    void cancel() override {
        for (Worker& w : workers_) w.cancelled->store(true);
    }

private:
    // Joins the workers that are done, so that superseded loads do not pile up.
    void reapFinished() {
        std::erase_if(workers_, [](Worker& w) {
            if (!w.finished->load()) return false;
            w.thread.join();
            return true;
        });
    }

    // Shared with the workers; they keep it alive while they run.
    std::shared_ptr<FetchSession> session_ = std::make_shared<FetchSession>();
    std::vector<Worker> workers_;
};

}  // namespace

std::unique_ptr<PageEngine> makeStaticPageEngine() { return std::make_unique<StaticPageEngine>(); }

}  // namespace platform::page
