// The web engine: one viewless page per load in an off-the-record profile of the control's own.
// The page loads and runs its scripts; once it has gone quiet (or at the time-out) its live
// document is taken, the page is let go, and a worker turns the document into the model and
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
#include <QWebEngineUrlRequestInterceptor>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

#include "page/address_resolution.h"
#include "page/page_fetch.h"
#include "page/page_loader.h"
#include "page/web/live_document.h"
#include "page/web/web_engine_start.h"
#include "platform/errors.h"
#include "platform/web_page_engine.h"

namespace platform::page {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a loaded page must make no new request before its scripts count as settled.
constexpr auto kQuietPeriod = 300ms;
// How long the walk of the document may take before the page counts as hung.
constexpr auto kAnswerBound = 5s;
constexpr auto kTick = 20ms;
// The walk keeps at most this many characters of the page's texts.
constexpr std::size_t kMostDocumentCharacters = 32u << 20;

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

// Notes when the page last asked for anything.
class RequestWatch : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo&) override {
        lastRequest.store(Clock::now().time_since_epoch().count());
    }
    Clock::time_point last() const { return Clock::time_point(Clock::duration(lastRequest.load())); }
    std::atomic<Clock::rep> lastRequest{0};
};

// A cookie as a line of the Netscape cookie file format, for the picture fetch.
std::string cookieLine(const QNetworkCookie& cookie, const QString& pageHost) {
    QString domain = cookie.domain().isEmpty() ? pageHost : cookie.domain();
    const bool subdomains = domain.startsWith(QLatin1Char('.'));
    const QString path = cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path();
    const qint64 expiry = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
    return (domain + QLatin1Char('\t') + (subdomains ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) +
            QLatin1Char('\t') + path + QLatin1Char('\t') +
            (cookie.isSecure() ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) + QLatin1Char('\t') +
            QString::number(expiry) + QLatin1Char('\t') + QString::fromUtf8(cookie.name()) + QLatin1Char('\t') +
            QString::fromUtf8(cookie.value()))
        .toStdString();
}

struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::shared_ptr<std::atomic<bool>> finished;
};

class WebPageLoader : public PageLoader {
public:
    WebPageLoader() {
        tick_.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(kTick));
        QObject::connect(&tick_, &QTimer::timeout, &context_, [this] { check(); });
    }

    ~WebPageLoader() override {
        cancel();
        auto giveUp = Clock::now() + 2s;
        for (Worker& w : workers_) {
            while (!w.finished->load() && Clock::now() < giveUp) std::this_thread::sleep_for(5ms);
            if (w.finished->load())
                w.thread.join();
            else
                w.thread.detach();  // owns what it uses; its result is dropped
        }
        // Pages go before their profile.
        delete spare_.data();
        for (QPointer<QWebEnginePage>& page : retired_) delete page.data();
        retired_.clear();
        delete profile_;
    }

    void load(const std::string& address, const LoadSettings& settings, Done done) override {
        cancel();
        std::erase_if(workers_, [](Worker& w) {
            if (!w.finished->load()) return false;
            w.thread.join();
            return true;
        });
        auto normalized = resolveAddress(address, address);
        // A browser shows a blank page for what it cannot fetch; only web addresses are loaded.
        if (!normalized || !isWebAddress(*normalized)) {
            done(emptyPageModel(address));
            return;
        }
        if (!QCoreApplication::instance()) {
            reportError("page engine: no Qt application, page \"" + *normalized + "\" not loaded");
            done(emptyPageModel(*normalized));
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

        // The page made ready after the last load has its renderer running already.
        QWebEnginePage* page = spare_ && spareReady_ ? spare_.data() : newPage();
        if (page == spare_) spare_ = nullptr;
        current_.page = page;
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
                                 break;
                             case QWebEngineLoadingInfo::LoadFailedStatus:
                                 // A server's own error page is a page; anything else shows none.
                                 current_.failed = info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain;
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
                         [this, id](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             if (id != loadId_ || !current_.active) return;
                             const char* how = status == QWebEnginePage::CrashedTerminationStatus ? "crashed"
                                               : status == QWebEnginePage::KilledTerminationStatus ? "was killed"
                                                                                                   : "ended";
                             endWithEmptyPage(std::string("the page's renderer ") + how);
                         });
        page->load(QUrl(QString::fromStdString(current_.address)));
        // Shown as far as the page can tell, so that its timers run at full pace (a hidden
        // page's timers are held back to one wake-up a second).
        page->setVisible(true);
        tick_.start();
    }

    void cancel() override {
        ++loadId_;
        tick_.stop();
        if (current_.page) retire(current_.page);
        current_ = {};
        for (Worker& w : workers_) w.cancelled->store(true);
    }

private:
    struct Load {
        bool active = false;
        QPointer<QWebEnginePage> page;
        std::string address;
        LoadSettings settings;
        Done done;
        Clock::time_point started, deadline, finishedAt;
        bool finished = false;  // the latest navigation has ended
        bool failed = false;    // and showed no page
        bool asked = false;     // the document's walk has been asked for
        Clock::time_point askedAt;
    };

    // Chromium and the control's profile, at the first load.
    void start() {
        if (profile_) return;
        startWebEngineOnce();
        profile_ = new QWebEngineProfile();  // no storage name: off the record, in memory only
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setUrlRequestInterceptor(&requests_);
        QWebEngineCookieStore* store = profile_->cookieStore();
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, &context_, [this](const QNetworkCookie& c) {
            cookies_[key(c)] = c;
        });
        QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, &context_,
                         [this](const QNetworkCookie& c) { cookies_.erase(key(c)); });
    }

    QWebEnginePage* newPage() {
        auto* page = new HiddenPage(profile_);
        page->setAudioMuted(true);
        return page;
    }

    // The next load's page, its renderer started now, while the player looks at the pictures.
    void makeSparePage() {
        if (spare_ || !profile_) return;
        spare_ = newPage();
        spareReady_ = false;
        // Only a page whose blank load is over can take a load: one that is still on its way
        // would replace the load.
        QObject::connect(spare_, &QWebEnginePage::loadFinished, &context_, [this, page = spare_](bool) {
            if (page == spare_) spareReady_ = true;
        });
        spare_->load(QUrl(QStringLiteral("about:blank")));
    }

    static std::tuple<QByteArray, QString, QString> key(const QNetworkCookie& c) {
        return {c.name(), c.domain(), c.path()};
    }

    // The page's scripts have settled, or time is up: walk the document.
    void check() {
        if (!current_.active) {
            tick_.stop();
            return;
        }
        const auto now = Clock::now();
        if (current_.asked) {
            if (now - current_.askedAt > kAnswerBound) {
                // The page's scripts hold its thread: nothing of it can be read.
                killRenderer(current_.page);
                endWithEmptyPage("the page's scripts never stop");
            }
            return;
        }
        const auto quietSince = std::max(current_.finishedAt, requests_.last());
        const bool settled = current_.finished && now - quietSince >= kQuietPeriod;
        if (!settled && now < current_.deadline) return;
        if (current_.finished && current_.failed) {
            endWithEmptyPage("the page could not be loaded");
            return;
        }
        current_.asked = true;
        current_.askedAt = now;
        const std::uint64_t id = loadId_;
        std::weak_ptr<int> alive = alive_;
        current_.page->runJavaScript(liveDocumentScript(kMostDocumentCharacters), QWebEngineScript::ApplicationWorld,
                                     [this, id, alive](const QVariant& answer) {
                                         if (alive.expired() || id != loadId_ || !current_.active) return;
                                         taken(answer.toString());
                                     });
    }

    void taken(const QString& answer) {
        const std::string shownAt = liveDocumentLocation(answer);
        // Still the blank page that every page starts as: the page itself never came.
        if (shownAt.empty() || shownAt == "about:blank" || shownAt.rfind("chrome-error:", 0) == 0) {
            endWithEmptyPage("the page did not come in time");
            return;
        }
        Load load = std::move(current_);
        current_ = {};
        tick_.stop();
        const QString host = load.page ? load.page->url().host() : QString();
        retire(load.page);
        makeSparePage();
        std::vector<std::string> cookies;
        for (const auto& [k, cookie] : cookies_) cookies.push_back(cookieLine(cookie, host));
        // The pictures have what is left of the time-out, and at least a third of it.
        const auto deadline = std::max(load.deadline, Clock::now() + load.settings.timeout / 3);

        Worker worker{{}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
        worker.thread = std::thread([answer, cookies = std::move(cookies), load = std::move(load), deadline,
                                     cancelled = worker.cancelled, finished = worker.finished] {
            try {
                std::shared_ptr<PageModel> model = liveDocumentModel(answer, load.address);
                if (!model) model = emptyPageModel(load.address);
                FetchSession session;
                session.addCookies(cookies);
                loadPagePictures(session, *model, load.settings, deadline, *cancelled);
                if (!*cancelled) load.done(std::move(model));
            } catch (...) {
                if (!*cancelled) load.done(emptyPageModel(load.address));
            }
            finished->store(true);
        });
        workers_.push_back(std::move(worker));
    }

    // The load ends showing an empty page at its address; the sink hears why.
    void endWithEmptyPage(const std::string& why) {
        Load load = std::move(current_);
        current_ = {};
        tick_.stop();
        ++loadId_;
        retire(load.page);
        makeSparePage();
        reportError("page \"" + load.address + "\" not loaded: " + why);
        if (load.done) load.done(emptyPageModel(load.address));
    }

    static void killRenderer(const QPointer<QWebEnginePage>& page) {
        if (!page) return;
        const qint64 pid = page->renderProcessPid();
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

    // A page that is done with stops and goes; its renderer goes with it.
    void retire(const QPointer<QWebEnginePage>& page) {
        if (!page) return;
        QObject::disconnect(page, nullptr, &context_, nullptr);
        page->triggerAction(QWebEnginePage::Stop);
        page->deleteLater();
        std::erase_if(retired_, [](const QPointer<QWebEnginePage>& p) { return p.isNull(); });
        retired_.push_back(page);
    }

    QObject context_;  // the receiver of every connection: none outlives the loader
    QTimer tick_;
    QWebEngineProfile* profile_ = nullptr;
    RequestWatch requests_;
    std::map<std::tuple<QByteArray, QString, QString>, QNetworkCookie> cookies_;
    Load current_;
    std::uint64_t loadId_ = 0;
    QPointer<QWebEnginePage> spare_;
    bool spareReady_ = false;
    std::vector<QPointer<QWebEnginePage>> retired_;
    std::vector<Worker> workers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace
}  // namespace platform::page

namespace platform {

PageEngine webPageEngine() { return std::make_shared<page::WebPageLoader>(); }

}  // namespace platform
