// The web engine: one page per load in an off-the-record profile of the control's own, laid out
// in a view of the control's size that is never put on the screen. The page loads and runs its
// scripts; once it has settled (page_settle.h) or at the time-out its live document is taken
// (at a time-out that falls while the page goes from one document to the next, the last one
// that came in whole), the page is let go, and a worker turns the document into the model and
// fetches and decodes its pictures with the page's cookies.
#include <signal.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QNetworkCookie>
#include <QPointer>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "page/address_resolution.h"
#include "page/nesting_cap.h"
#include "page/page_engine.h"
#include "page/page_fetch.h"
#include "page/web/cookie_lines.h"
#include "page/web/live_document.h"
#include "page/web/page_process_memory.h"
#include "page/web/page_settle.h"
#include "page/web/web_engine_start.h"
#include "pages/web_page_engine.h"
#include "platform/errors.h"
#include "platform/workers.h"

namespace platform::page {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a loaded page's pictures must be seen to stay the same, with nothing asked for,
// before its scripts count as settled. What a page's scripts start by a request, a script or a
// short timer is counted; the quiet period is for what comes of the rest (a picture that
// comes into view, an animation frame), which takes a frame or two.
constexpr auto kQuietPeriod = 100ms;
// How often a loading page is asked what it still has on its way, and when an answer that has
// not come counts as lost.
constexpr auto kProbeInterval = 10ms;
constexpr auto kProbeLost = 500ms;
// How long after the control is made Chromium starts, so that the window is up before.
constexpr auto kPrepareDelay = 250ms;
// How long the walk of the document may take before the page counts as hung.
constexpr auto kAnswerBound = 5s;
constexpr auto kTick = 10ms;
// The walk keeps at most this many characters of the page's texts, and as many elements as a
// parsed page keeps.
constexpr std::size_t kMostDocumentCharacters = 32u << 20;
// The page's processes may hold this much between them; a page that takes more is ended. With
// the console's own (Chromium's browser side included) the product stays under 1 GB.
constexpr std::size_t kMostPageMemory = 640u << 20;
// How often a page's memory is read while it loads: a page that builds a document without end
// grows its renderer by a few hundred megabytes a second.
constexpr auto kMemoryInterval = 100ms;

// A page that nobody sees: its dialogs answer at once, it opens no windows and logs nothing.
class HiddenPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// The page's view: the control's size, so that the page lays out, matches its media queries and
// sees its pictures come into view as in the control; shown, as far as the page can tell, from
// the start of its load (its timers run at full pace, its pictures load on coming into view). Qt
// WebEngine maps a view's window even when asked not to show it, so the window is one that the
// window manager never sees, far outside the screen, and never takes the focus. A view made
// ready for a later load stays hidden until then: a hidden page keeps no picture of itself. It
// owns its page.
class HiddenView : public QWebEngineView {
public:
    static constexpr int kOutside = -30000;

    HiddenView(QWebEngineProfile* profile, QSize size) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                       Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_DontShowOnScreen);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_QuitOnClose, false);
        move(kOutside, kOutside);
        auto* page = new HiddenPage(profile, this);
        page->setAudioMuted(true);
        setPage(page);
        resize(size);
    }
};

// Notes when the page last asked for anything.
class RequestWatch : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo&) override {
        lastRequest.store(Clock::now().time_since_epoch().count());
    }
    Clock::time_point last() const { return Clock::time_point(Clock::duration(lastRequest.load())); }
    std::atomic<Clock::rep> lastRequest{0};
};

class WebPageEngine : public PageEngine {
public:
    explicit WebPageEngine(QSize viewSize) : viewSize_(viewSize) {
        tick_.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(kTick));
        QObject::connect(&tick_, &QTimer::timeout, &context_, [this] { check(); });
    }

    ~WebPageEngine() override {
        cancel();
        // A worker still running then owns what it uses; its result is dropped.
        workers_.waitForWorkers(2s);
        // Pages go before their profile.
        delete spare_.data();
        for (QPointer<HiddenView>& view : retired_) delete view.data();
        retired_.clear();
        delete profile_;
    }

    void prepare() override {
        // Once the window that makes the control is up: it shows and takes its place first.
        QTimer::singleShot(kPrepareDelay, &context_, [this] {
            if (!QCoreApplication::instance()) return;
            start();
            makeSparePage();
        });
    }

    void load(const std::string& address, const LoadSettings& settings, Done done) override {
        cancel();
        auto normalized = resolveAddress(address, address);
        // A browser shows a blank page for what it cannot fetch; only web addresses are loaded.
        if (!normalized || !isWebAddress(*normalized)) {
            done(emptyPageModel(address, PageOutcome::Failed));
            return;
        }
        if (!QCoreApplication::instance()) {
            reportError(ErrorKind::Page, "page engine: no Qt application, page \"" + *normalized + "\" not loaded");
            done(emptyPageModel(*normalized, PageOutcome::Failed));
            return;
        }
        start();
        current_ = {};
        current_.active = true;
        current_.address = *normalized;
        current_.settings = settings;
        current_.done = std::move(done);
        current_.started = Clock::now();
        current_.deadline = current_.started + settings.timeout;

        // The page made ready after the last load (or when the control was made) has its
        // renderer running already.
        HiddenView* view = spare_ && spareReady_ ? spare_.data() : newView();
        if (view == spare_) spare_ = nullptr;
        view->show();
        current_.view = view;
        QWebEnginePage* page = view->page();
        const std::uint64_t id = ++loadId_;
        QObject::connect(page, &QWebEnginePage::loadingChanged, &context_,
                         [this, id](const QWebEngineLoadingInfo& info) {
                             // The blank page a ready page was made with is none of the load's.
                             if (id != loadId_ || !current_.active || info.url().scheme() == QLatin1String("about"))
                                 return;
                             switch (info.status()) {
                             case QWebEngineLoadingInfo::LoadStartedStatus:
                                 current_.finished = false;
                                 current_.failed = false;
                                 current_.httpError = false;
                                 break;
                             case QWebEngineLoadingInfo::LoadSucceededStatus:
                                 current_.finished = true;
                                 current_.finishedAt = Clock::now();
                                 keepWholeDocument();
                                 break;
                             case QWebEngineLoadingInfo::LoadFailedStatus:
                                 // A server's own error page is a page, though no page of
                                 // results; anything else shows none.
                                 current_.httpError = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
                                 current_.failed = !current_.httpError;
                                 current_.finished = true;
                                 current_.finishedAt = Clock::now();
                                 break;
                             default:
                                 current_.finished = true;
                                 current_.finishedAt = Clock::now();
                                 break;
                             }
                         });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &context_,
                         [this, id](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             if (id != loadId_ || !current_.active) return;
                             endWithEmptyPage(rendererEnd(status, exitCode), PageOutcome::Failed);
                         });
        page->load(QUrl(QString::fromStdString(current_.address)));
        tick_.start();
    }

    void cancel() override {
        ++loadId_;
        tick_.stop();
        if (current_.view) retire(current_.view);
        current_ = {};
        workers_.cancel();
    }

private:
    struct Load {
        bool active = false;
        QPointer<HiddenView> view;
        std::string address;
        LoadSettings settings;
        Done done;
        Clock::time_point started, deadline, finishedAt;
        bool finished = false;  // the latest navigation has ended
        bool failed = false;    // and showed no page
        bool httpError = false;  // or the server's error page
        bool asked = false;     // the document's walk has been asked for
        Clock::time_point askedAt;
        PageOutcome outcome = PageOutcome::Shown;  // how the wait for the page ended
        bool probing = false;  // a settle probe is on its way
        Clock::time_point probedAt;
        Clock::time_point memoryReadAt;
        SettleWatch settle{kQuietPeriod};
        // The last document read whole from the page, kept for a time-out that falls while
        // the page is between two documents.
        std::optional<LiveDocument> whole;
    };

    // Chromium and the control's profile, at the first load.
    void start() {
        if (profile_) return;
        startWebEngineOnce();
        profile_ = new QWebEngineProfile();  // no storage name: off the record, in memory only
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setUrlRequestInterceptor(&requests_);
        // Nothing the page control reads needs plugins, the PDF viewer, WebGL, icons or DNS
        // guesses; a page that is never shown must not take the keyboard focus.
        QWebEngineSettings* settings = profile_->settings();
        for (auto attribute : {QWebEngineSettings::PluginsEnabled, QWebEngineSettings::PdfViewerEnabled,
                               QWebEngineSettings::WebGLEnabled, QWebEngineSettings::Accelerated2dCanvasEnabled,
                               QWebEngineSettings::AutoLoadIconsForPage, QWebEngineSettings::TouchIconsEnabled,
                               QWebEngineSettings::DnsPrefetchEnabled, QWebEngineSettings::FocusOnNavigationEnabled,
                               QWebEngineSettings::ScrollAnimatorEnabled, QWebEngineSettings::HyperlinkAuditingEnabled})
            settings->setAttribute(attribute, false);
        QWebEngineScript counting;
        counting.setName(QStringLiteral("requests on their way"));
        counting.setSourceCode(requestCountingScript());
        counting.setInjectionPoint(QWebEngineScript::DocumentCreation);
        counting.setWorldId(QWebEngineScript::MainWorld);
        counting.setRunsOnSubFrames(false);
        profile_->scripts()->insert(counting);
        QWebEngineCookieStore* store = profile_->cookieStore();
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, &context_, [this](const QNetworkCookie& c) {
            cookies_[key(c)] = c;
        });
        QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, &context_,
                         [this](const QNetworkCookie& c) { cookies_.erase(key(c)); });
    }

    HiddenView* newView() { return new HiddenView(profile_, viewSize_); }

    // The next load's page, its renderer started now, while the player looks at the pictures.
    void makeSparePage() {
        if (spare_ || !profile_) return;
        spare_ = newView();
        spareReady_ = false;
        // Only a page whose blank load is over can take a load: one that is still on its way
        // would replace the load.
        QObject::connect(spare_->page(), &QWebEnginePage::loadFinished, &context_, [this, view = spare_](bool) {
            if (view == spare_) spareReady_ = true;
        });
        spare_->page()->load(QUrl(QStringLiteral("about:blank")));
    }

    static std::tuple<QByteArray, QString, QString> key(const QNetworkCookie& c) {
        return {c.name(), c.domain(), c.path()};
    }

    // The page has settled, or time is up: walk the document.
    void check() {
        if (!current_.active) {
            tick_.stop();
            return;
        }
        const auto now = Clock::now();
        if (now - current_.memoryReadAt >= kMemoryInterval) {
            current_.memoryReadAt = now;
            if (endedForMemory()) return;
        }
        if (current_.asked) {
            if (now - current_.askedAt > kAnswerBound) {
                // The page's thread is held (by its scripts, or by laying out a huge document):
                // nothing of it can be read.
                killRenderer(current_.view);
                endWithEmptyPage("the page did not answer within " + std::to_string(kAnswerBound.count()) +
                                     " s (its scripts or its layout hold it)",
                                 PageOutcome::TimedOut);
            }
            return;
        }
        if (current_.finished && current_.failed) {
            endWithEmptyPage("the page could not be loaded", PageOutcome::Failed);
            return;
        }
        if (now >= current_.deadline) {
            walk(PageOutcome::TimedOut);
            return;
        }
        if (settled()) {
            walk(PageOutcome::Shown);
            return;
        }
        // The page is asked from the start of its load, so that by its end the probe knows its
        // pictures and the quiet period counts from the end itself. An answer lost with the
        // document it was asked in (the page went on to the next) is not waited for.
        if (current_.probing && now - current_.probedAt > kProbeLost) current_.probing = false;
        if (!current_.probing && now - current_.probedAt >= kProbeInterval) probe();
    }

    bool settled() const {
        return current_.finished && !current_.asked && current_.settle.settled(current_.finishedAt, requests_.last());
    }

    // A page whose processes take more than a page may is ended at once, its renderer killed:
    // the load fails, and the sink says how much it took.
    bool endedForMemory() {
        if (!current_.view) return false;
        const qint64 pid = current_.view->page()->renderProcessPid();
        if (pid <= 0) return false;
        // A page let go a moment ago may still be ending; its memory is no longer this page's.
        std::erase_if(endingRenderers_, [](pid_t p) { return residentBytesOf(p) == 0; });
        const std::size_t bytes = pageProcessesResidentBytes(static_cast<pid_t>(pid), endingRenderers_);
        if (bytes <= kMostPageMemory) return false;
        killRenderer(current_.view);
        endWithEmptyPage("the page used too much memory (its processes took " + std::to_string(bytes >> 20) +
                             " MB, more than the " + std::to_string(kMostPageMemory >> 20) +
                             " MB a page may), so it was ended",
                         PageOutcome::Failed);
        return true;
    }

    // How the page's renderer ended, as Chromium tells it.
    static std::string rendererEnd(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
        const char* how = status == QWebEnginePage::CrashedTerminationStatus    ? "crashed"
                          : status == QWebEnginePage::KilledTerminationStatus   ? "was killed"
                          : status == QWebEnginePage::AbnormalTerminationStatus ? "ended abnormally"
                                                                                : "ended";
        std::string text = std::string("the page's renderer process ") + how + " (exit code " + std::to_string(exitCode) + ")";
        if (status == QWebEnginePage::KilledTerminationStatus)
            text += ", by another program or by the system when memory ran out";
        return text;
    }

    // Asks the page what it still has on its way; the answer comes on a later turn of the loop.
    void probe() {
        current_.probing = true;
        current_.probedAt = Clock::now();
        const std::uint64_t id = loadId_;
        std::weak_ptr<int> alive = alive_;
        current_.view->page()->runJavaScript(settleProbeScript(), QWebEngineScript::MainWorld,
                                             [this, id, alive](const QVariant& answer) {
                                                 if (alive.expired() || id != loadId_ || !current_.active) return;
                                                 current_.probing = false;
                                                 if (auto probe = settleProbe(answer))
                                                     current_.settle.probed(*probe, Clock::now());
                                                 // Read at once, not at the next tick.
                                                 if (settled()) walk(PageOutcome::Shown);
                                             });
    }

    // A page can go on from a document that has come in whole to another: it reloads itself,
    // or a script sends it elsewhere. Until the next one's text is in, the page shows nothing,
    // and a time-out that falls then must not take the page for an empty one: each document
    // whose load has ended is read and kept. One read a moment too late, when the page has
    // already gone on, is not whole and is not kept.
    void keepWholeDocument() {
        if (current_.asked) return;
        readDocument([this](std::optional<LiveDocument> document) {
            if (document && document->complete && isPageLocation(document->location)) current_.whole = std::move(document);
        });
    }

    // Reads the page's document; then runs on the window thread only while this load is still the
    // control's.
    void readDocument(std::function<void(std::optional<LiveDocument>)> then) {
        const std::uint64_t id = loadId_;
        std::weak_ptr<int> alive = alive_;
        current_.view->page()->runJavaScript(liveDocumentScript(kMostDocumentCharacters, kMaxElements),
                                             QWebEngineScript::ApplicationWorld,
                                             [this, id, alive, then = std::move(then)](const QVariant& answer) {
                                                 if (alive.expired() || id != loadId_ || !current_.active) return;
                                                 then(liveDocument(answer));
                                             });
    }

    // Not the blank page that every page starts as, nor Chromium's error page.
    static bool isPageLocation(const std::string& location) {
        return !location.empty() && location != "about:blank" && location.rfind("chrome-error:", 0) != 0;
    }

    void walk(PageOutcome outcome) {
        current_.asked = true;
        current_.askedAt = Clock::now();
        current_.outcome = current_.httpError ? PageOutcome::Failed : outcome;
        readDocument([this](std::optional<LiveDocument> document) { taken(std::move(document)); });
    }

    void taken(std::optional<LiveDocument> document) {
        // Time ran out while the page was between two documents, the next one not yet parsed
        // so far as to show anything: the page is the last one that came in whole.
        const bool betweenDocuments = !current_.finished || !document || document->parsing;
        if (current_.outcome == PageOutcome::TimedOut && current_.whole && betweenDocuments &&
            !(document && document->bodyShown))
            document = std::move(current_.whole);
        current_.whole.reset();  // not to be held on to while the pictures load
        // Still the blank page that every page starts as: the page itself never came.
        if (!document || !isPageLocation(document->location)) {
            endWithEmptyPage("the page did not come in time", PageOutcome::TimedOut);
            return;
        }
        Load load = std::move(current_);
        current_ = {};
        tick_.stop();
        const QString host = load.view ? load.view->page()->url().host() : QString();
        retire(load.view);
        makeSparePage();
        std::vector<std::string> cookies;
        for (const auto& [k, cookie] : cookies_)
            if (std::optional<std::string> line = cookieLine(cookie, host)) cookies.push_back(std::move(*line));
        // The pictures have what is left of the time-out, and at least a third of it.
        const auto deadline = std::max(load.deadline, Clock::now() + load.settings.timeout / 3);

        workers_.start([answer = std::move(document->json), cookies = std::move(cookies), load = std::move(load),
                        deadline](const Worker& worker) {
            const std::atomic<bool>& cancelled = worker.cancelled();
            try {
                std::shared_ptr<PageModel> model = liveDocumentModel(answer, load.address);
                if (!model) model = emptyPageModel(load.address, PageOutcome::Failed);
                else model->outcome = load.outcome;
                FetchShare share;
                share.addCookies(cookies);
                loadPagePictures(share, *model, load.settings, deadline, cancelled);
                if (!cancelled) load.done(std::move(model));
            } catch (...) {
                if (!cancelled) load.done(emptyPageModel(load.address, PageOutcome::Failed));
            }
        });
    }

    // The load ends showing an empty page at its address; the sink hears why.
    void endWithEmptyPage(const std::string& why, PageOutcome outcome) {
        Load load = std::move(current_);
        current_ = {};
        tick_.stop();
        ++loadId_;
        retire(load.view);
        makeSparePage();
        reportError(ErrorKind::Page, "page \"" + load.address + "\" not loaded: " + why);
        if (load.done) load.done(emptyPageModel(load.address, outcome));
    }

    static void killRenderer(const QPointer<HiddenView>& view) {
        if (!view) return;
        const qint64 pid = view->page()->renderProcessPid();
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

    // A page that is done with stops and goes, with its view; its renderer goes with it.
    void retire(const QPointer<HiddenView>& view) {
        if (!view) return;
        if (const qint64 pid = view->page()->renderProcessPid(); pid > 0) endingRenderers_.insert(static_cast<pid_t>(pid));
        QObject::disconnect(view->page(), nullptr, &context_, nullptr);
        view->page()->triggerAction(QWebEnginePage::Stop);
        view->hide();
        view->deleteLater();
        std::erase_if(retired_, [](const QPointer<HiddenView>& v) { return v.isNull(); });
        retired_.push_back(view);
    }

    QObject context_;  // the receiver of every connection: none outlives the engine
    QSize viewSize_;
    QTimer tick_;
    QWebEngineProfile* profile_ = nullptr;
    RequestWatch requests_;
    std::map<std::tuple<QByteArray, QString, QString>, QNetworkCookie> cookies_;
    Load current_;
    std::uint64_t loadId_ = 0;
    QPointer<HiddenView> spare_;
    bool spareReady_ = false;
    std::vector<QPointer<HiddenView>> retired_;
    std::set<pid_t> endingRenderers_;  // of the pages let go, until their processes have gone
    WorkerGroup workers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace
}  // namespace platform::page

namespace platform {

PageEngine webPageEngine(int viewWidth, int viewHeight) {
    return std::make_shared<page::WebPageEngine>(QSize(viewWidth, viewHeight));
}

}  // namespace platform
