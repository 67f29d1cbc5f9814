#include "platform/page_control.h"

#include "page/document_objects.h"
#include "page/page_engine.h"
#include "page/render_window.h"
#include "platform/page_documents.h"
#include "platform/window_thread.h"

namespace platform {

PageEngine staticPageEngine() { return page::makeStaticPageEngine(); }

struct PageControl::State {
    WindowHandle window = 0;

    // Window thread only.
    ObjectRef document;
    std::string location;
    PageOutcome outcome = PageOutcome::Loading;
    std::function<void(const std::string&)> handler;
    std::uint64_t generation = 0;  // the navigation whose page may still be shown
    std::chrono::milliseconds timeout = kDefaultTimeout;
    std::size_t sizeCap = kDefaultSizeCap;
    PageEngine engine;
};

PageControl::PageControl(WindowHandle parent, PageEngine engine) : state_(std::make_shared<State>()) {
    state_->engine = engine ? std::move(engine) : staticPageEngine();
    state_->window = page::createRenderWindow(parent);
    if (state_->window) {
        std::weak_ptr<State> weak = state_;
        servePageDocument(state_->window, [weak]() -> ObjectRef {
            auto state = weak.lock();
            return state ? state->document : nullptr;
        });
    }
    // The engine gets ready for the first page while the player is still busy elsewhere.
    state_->engine->prepare();
}

PageControl::~PageControl() {
    ++state_->generation;  // a page posted but not yet shown is dropped
    state_->engine->cancel();
    state_->engine.reset();
    if (state_->window) {
        stopServingPageDocument(state_->window);
        page::destroyRenderWindow(state_->window);
    }
}

WindowHandle PageControl::window() const { return state_->window; }

void PageControl::navigate(const std::string& address) {
    State& state = *state_;
    state.engine->cancel();
    std::uint64_t generation = ++state.generation;
    // A started page counts as shown, as in a browser: from now on the control and its document
    // report the new address, with an empty page until the load is in.
    state.location = page::navigationAddress(address);
    state.document = page::makeDocumentObject(page::emptyPageModel(state.location, PageOutcome::Loading), state.window);
    state.outcome = PageOutcome::Loading;

    page::LoadSettings settings;
    settings.timeout = state.timeout;
    settings.sizeCap = state.sizeCap;
    std::weak_ptr<State> weak = state_;
    state.engine->load(address, settings, [weak, generation](std::shared_ptr<page::PageModel> model) {
        // The document is made and swapped in on the window thread, so that it never changes
        // under a caller there.
        postToWindowThread([weak, generation, model] {
            auto state = weak.lock();
            if (!state || state->generation != generation) return;
            state->document = page::makeDocumentObject(model, state->window);
            state->location = model->location;
            state->outcome = model->outcome;
            auto handler = state->handler;  // the handler may replace itself
            if (handler) handler(model->location);
        });
    });
}

void PageControl::setPageLoadedHandler(std::function<void(const std::string& address)> handler) {
    state_->handler = std::move(handler);
}

ObjectRef PageControl::document() const { return state_->document; }

std::string PageControl::locationURL() const { return state_->location; }

PageOutcome PageControl::outcome() const { return state_->outcome; }

void PageControl::setTimeout(std::chrono::milliseconds timeout) { state_->timeout = timeout; }

void PageControl::setSizeCap(std::size_t bytes) { state_->sizeCap = bytes; }

}  // namespace platform
