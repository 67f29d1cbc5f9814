#include "pages/page_control.h"

#include <optional>

#include "page/document_objects.h"
#include "page/page_engine.h"
#include "page/render_window.h"
#include "platform/page_documents.h"
#include "platform/window_thread.h"

namespace platform {

PageEngine staticPageEngine() { return page::makeStaticPageEngine(); }

namespace {
// A page loaded ahead of its navigation. Declared outside the control's state, so that it is
// complete where the state holds it in a std::optional (clang checks it is constructible there).
struct AheadLoad {
    std::string address;
    page::LoadSettings settings;
    bool waiting = false;  // for the navigation under way to end
    std::shared_ptr<page::PageModel> model;  // once its load has ended
};
}  // namespace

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

    // The engine runs one load at a time: for the shown navigation, or ahead of one.
    enum class LoadFor { Nothing, Navigation, Ahead };
    LoadFor loadFor = LoadFor::Nothing;
    std::uint64_t loadId = 0;  // the engine's current load; an older one's page is dropped
    std::uint64_t loadGeneration = 0;  // the navigation the current load is for

    using Ahead = AheadLoad;
    std::optional<Ahead> ahead;

    page::LoadSettings settings() const {
        page::LoadSettings settings;
        settings.timeout = timeout;
        settings.sizeCap = sizeCap;
        return settings;
    }
};

namespace {

using State = PageControl::State;

bool sameSettings(const page::LoadSettings& a, const page::LoadSettings& b) {
    return a.timeout == b.timeout && a.sizeCap == b.sizeCap;
}

void startLoad(const std::shared_ptr<State>& state, const std::string& address, const page::LoadSettings& settings,
               State::LoadFor loadFor);

// On the window thread: the page of navigation generation goes into the document.
void showPage(State& state, std::uint64_t generation, const std::shared_ptr<page::PageModel>& model) {
    if (state.generation != generation) return;
    state.document = page::makeDocumentObject(model, state.window);
    state.location = model->location;
    state.outcome = model->outcome;
    auto handler = state.handler;  // the handler may replace itself
    if (handler) handler(model->location);
}

// On the window thread: a load of the engine has ended.
void loadEnded(const std::shared_ptr<State>& state, std::uint64_t loadId, const std::shared_ptr<page::PageModel>& model) {
    if (state->loadId != loadId || state->loadFor == State::LoadFor::Nothing) return;
    const State::LoadFor loadFor = state->loadFor;
    state->loadFor = State::LoadFor::Nothing;
    if (loadFor == State::LoadFor::Ahead) {
        if (state->ahead) state->ahead->model = model;
        return;
    }
    showPage(*state, state->loadGeneration, model);
    // The handler may have navigated or loaded ahead itself.
    if (state->loadFor == State::LoadFor::Nothing && state->ahead && state->ahead->waiting) {
        state->ahead->waiting = false;
        startLoad(state, state->ahead->address, state->ahead->settings, State::LoadFor::Ahead);
    }
}

void startLoad(const std::shared_ptr<State>& state, const std::string& address, const page::LoadSettings& settings,
               State::LoadFor loadFor) {
    const std::uint64_t loadId = ++state->loadId;
    state->loadFor = loadFor;
    std::weak_ptr<State> weak = state;
    state->engine->load(address, settings, [weak, loadId](std::shared_ptr<page::PageModel> model) {
        // The document is made and swapped in on the window thread, so that it never changes
        // under a caller there.
        postToWindowThread([weak, loadId, model] {
            if (auto state = weak.lock()) loadEnded(state, loadId, model);
        });
    });
}

bool failedOrTimedOut(const page::PageModel& model) {
    return model.outcome == PageOutcome::Failed || model.outcome == PageOutcome::TimedOut;
}

}  // namespace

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
    ++state_->loadId;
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
    const std::uint64_t generation = ++state.generation;
    // A started page counts as shown, as in a browser: from now on the control and its document
    // report the new address, with an empty page until the load is in.
    state.location = page::navigationAddress(address);
    state.document = page::makeDocumentObject(page::emptyPageModel(state.location, PageOutcome::Loading), state.window);
    state.outcome = PageOutcome::Loading;

    const page::LoadSettings settings = state.settings();
    std::optional<State::Ahead> ahead = std::move(state.ahead);
    state.ahead.reset();
    if (ahead && ahead->address == address && sameSettings(ahead->settings, settings)) {
        if (ahead->model && !failedOrTimedOut(*ahead->model)) {
            // Loaded ahead: the notification follows at once, after navigate() has returned.
            if (state.loadFor != State::LoadFor::Nothing) {
                state.engine->cancel();
                state.loadFor = State::LoadFor::Nothing;
                ++state.loadId;
            }
            std::weak_ptr<State> weak = state_;
            postToWindowThread([weak, generation, model = ahead->model] {
                if (auto state = weak.lock()) showPage(*state, generation, model);
            });
            return;
        }
        if (!ahead->model && state.loadFor == State::LoadFor::Ahead) {
            // Still loading ahead: that load is this navigation's now.
            state.loadFor = State::LoadFor::Navigation;
            state.loadGeneration = generation;
            return;
        }
    }
    state.engine->cancel();
    state.loadGeneration = generation;
    startLoad(state_, address, settings, State::LoadFor::Navigation);
}

void PageControl::loadAhead(const std::string& address) {
    State& state = *state_;
    const page::LoadSettings settings = state.settings();
    if (state.ahead && state.ahead->address == address && sameSettings(state.ahead->settings, settings)) return;
    dropLoadAhead();
    state.ahead.emplace();
    state.ahead->address = address;
    state.ahead->settings = settings;
    if (state.loadFor == State::LoadFor::Navigation) {
        state.ahead->waiting = true;
        return;
    }
    startLoad(state_, address, settings, State::LoadFor::Ahead);
}

void PageControl::dropLoadAhead() {
    State& state = *state_;
    if (state.loadFor == State::LoadFor::Ahead) {
        state.engine->cancel();
        state.loadFor = State::LoadFor::Nothing;
        ++state.loadId;
    }
    state.ahead.reset();
}

std::string PageControl::aheadAddress() const { return state_->ahead ? state_->ahead->address : std::string(); }

void PageControl::setPageLoadedHandler(std::function<void(const std::string& address)> handler) {
    state_->handler = std::move(handler);
}

ObjectRef PageControl::document() const { return state_->document; }

std::string PageControl::locationURL() const { return state_->location; }

PageOutcome PageControl::outcome() const { return state_->outcome; }

void PageControl::setTimeout(std::chrono::milliseconds timeout) { state_->timeout = timeout; }

void PageControl::setSizeCap(std::size_t bytes) { state_->sizeCap = bytes; }

}  // namespace platform
