// The static engine: each load on a worker of its own (fetch, HTML5 parse, pictures).
#include <atomic>
#include <chrono>

#include "page/page_fetch.h"
#include "page/page_engine.h"
#include "platform/workers.h"

namespace platform::page {
namespace {

class StaticPageEngine : public PageEngine {
public:
    ~StaticPageEngine() override {
        cancel();
        // A cancelled transfer ends within a fraction of a second; a worker still busy after that
        // is inside a parse that cannot be interrupted. It owns what it uses, and its result is
        // dropped, so it is left to finish on its own rather than holding up the window thread.
        workers_.waitForWorkers(std::chrono::seconds(2));
    }

    void load(const std::string& address, const LoadSettings& settings, Done done) override {
        cancel();
        workers_.start([address, settings, done = std::move(done), share = share_](const Worker& worker) {
            const std::atomic<bool>& cancelled = worker.cancelled();
            std::shared_ptr<PageModel> model;
            try {
                model = loadPage(*share, address, settings, cancelled);
            } catch (...) {
                // Out of memory on a huge page, or the like: the page shows empty, as an error page.
                if (!cancelled) model = emptyPageModel(address);
            }
            if (model && !cancelled) done(std::move(model));
        });
    }

    void cancel() override { workers_.cancel(); }

private:
    // Shared with the workers; they keep it alive while they run.
    std::shared_ptr<FetchShare> share_ = std::make_shared<FetchShare>();
    WorkerGroup workers_;
};

}  // namespace

std::unique_ptr<PageEngine> makeStaticPageEngine() { return std::make_unique<StaticPageEngine>(); }

}  // namespace platform::page
