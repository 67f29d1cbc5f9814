#include "platform/page_control.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "page/document_objects.h"
#include "page/page_fetch.h"
#include "page/page_loading.h"
#include "page/render_window.h"
#include "platform/page_documents.h"
#include "platform/window_thread.h"

namespace platform {

namespace {
struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::shared_ptr<std::atomic<bool>> finished;
};
}  // namespace

struct PageControl::State {
    WindowHandle window = 0;

    // Window thread only.
    ObjectRef document;
    std::string location;
    std::function<void(const std::string&)> handler;
    std::uint64_t generation = 0;  // the navigation whose page may still be shown
    std::chrono::milliseconds timeout = kDefaultTimeout;
    std::size_t sizeCap = kDefaultSizeCap;
    std::vector<Worker> workers;

    // Shared with the workers; they keep it alive while they run.
    std::shared_ptr<page::FetchSession> session = std::make_shared<page::FetchSession>();

    void cancelAll() {
        for (Worker& w : workers) w.cancelled->store(true);
    }
    // Joins the workers that are done, so that superseded loads do not pile up.
    void reapFinished() {
        std::erase_if(workers, [](Worker& w) {
            if (!w.finished->load()) return false;
            w.thread.join();
            return true;
        });
    }
};

PageControl::PageControl(WindowHandle parent) : state_(std::make_shared<State>()) {
    state_->window = page::createRenderWindow(parent);
    if (state_->window) {
        std::weak_ptr<State> weak = state_;
        servePageDocument(state_->window, [weak]() -> ObjectRef {
            auto state = weak.lock();
            return state ? state->document : nullptr;
        });
    }
}

PageControl::~PageControl() {
    ++state_->generation;  // a page posted but not yet shown is dropped
    state_->cancelAll();
    // A cancelled transfer ends within a fraction of a second; a worker still busy after that
    // is inside a parse that cannot be interrupted. It owns what it uses, and its result is
    // dropped, so it is left to finish on its own rather than holding up the window thread.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (Worker& w : state_->workers) {
        while (!w.finished->load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (w.finished->load())
            w.thread.join();
        else
            w.thread.detach();
    }
    state_->workers.clear();
    if (state_->window) {
        stopServingPageDocument(state_->window);
        page::destroyRenderWindow(state_->window);
    }
}

WindowHandle PageControl::window() const { return state_->window; }

void PageControl::navigate(const std::string& address) {
    State& state = *state_;
    state.cancelAll();
    state.reapFinished();
    std::uint64_t generation = ++state.generation;
    // A started page counts as shown, as in a browser: from now on the control and its document
    // report the new address, with an empty page until the load is in.
    state.location = page::navigationAddress(address);
    state.document = page::makeDocumentObject(page::emptyPageModel(state.location), state.window);

    page::LoadSettings settings;
    settings.timeout = state.timeout;
    settings.sizeCap = state.sizeCap;
    Worker worker{{}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
    std::weak_ptr<State> weak = state_;
    worker.thread = std::thread([weak, generation, address, settings, session = state.session,
                                 cancelled = worker.cancelled, finished = worker.finished] {
        std::shared_ptr<page::PageModel> model;
        try {
            model = page::loadPage(*session, address, settings, *cancelled);
        } catch (...) {
            // Out of memory on a huge page, or the like: the page shows empty, as an error page.
            if (!*cancelled) model = page::emptyPageModel(address);
        }
        if (model) {
            // The document is made and swapped in on the window thread, so that it never
            // changes under a caller there.
            postToWindowThread([weak, generation, model] {
                auto state = weak.lock();
                if (!state || state->generation != generation) return;
                state->document = page::makeDocumentObject(model, state->window);
                state->location = model->location;
                auto handler = state->handler;  // the handler may replace itself
                if (handler) handler(model->location);
            });
        }
        finished->store(true);
    });
    state.workers.push_back(std::move(worker));
}

void PageControl::setPageLoadedHandler(std::function<void(const std::string& address)> handler) {
    state_->handler = std::move(handler);
}

ObjectRef PageControl::document() const { return state_->document; }

std::string PageControl::locationURL() const { return state_->location; }

void PageControl::setTimeout(std::chrono::milliseconds timeout) { state_->timeout = timeout; }

void PageControl::setSizeCap(std::size_t bytes) { state_->sizeCap = bytes; }

}  // namespace platform
