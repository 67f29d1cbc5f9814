#include "page/page_fetch.h"

#include <algorithm>
#include <mutex>

#include "common/curl/curl_setup.h"

namespace platform::page {
namespace {

struct Transfer {
    common::curl::EasyHandle easy;
    std::size_t index = 0;
    std::size_t sizeCap = 0;
    std::size_t totalCap = 0;
    std::size_t* batchBytes = nullptr;  // shared by the batch's transfers (one thread)
    bool overCap = false;
    const std::atomic<bool>* cancelled = nullptr;
    FetchResult* result = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->result->body.size() + bytes > transfer->sizeCap ||
        (transfer->totalCap && *transfer->batchBytes + bytes > transfer->totalCap)) {
        transfer->overCap = true;
        return 0;  // ends the transfer: a body without end must not take all memory
    }
    transfer->result->body.append(data, bytes);
    *transfer->batchBytes += bytes;
    return bytes;
}

long millisecondsLeft(const FetchLimits& limits) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline - std::chrono::steady_clock::now());
    return left.count() > 1 ? static_cast<long>(left.count()) : 1;
}

}  // namespace

struct FetchShare::Impl {
    CURLSH* share = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Impl*>(user)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) { static_cast<Impl*>(user)->locks[data].unlock(); }
};

FetchShare::FetchShare() : impl_(std::make_unique<Impl>()) {
    common::curl::startCurl();
    impl_->share = curl_share_init();
    curl_share_setopt(impl_->share, CURLSHOPT_LOCKFUNC, &Impl::lock);
    curl_share_setopt(impl_->share, CURLSHOPT_UNLOCKFUNC, &Impl::unlock);
    curl_share_setopt(impl_->share, CURLSHOPT_USERDATA, impl_.get());
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

FetchShare::~FetchShare() { curl_share_cleanup(impl_->share); }

void FetchShare::addCookies(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    common::curl::EasyHandle e = common::curl::newEasyHandle();
    if (!e) return;
    curl_easy_setopt(e.get(), CURLOPT_SHARE, impl_->share);
    for (const std::string& line : lines) curl_easy_setopt(e.get(), CURLOPT_COOKIELIST, line.c_str());
}

std::vector<FetchResult> fetchAll(FetchShare& share, const std::vector<std::string>& addresses,
                                  const FetchLimits& limits, int parallel, const FetchDone& onDone) {
    std::vector<FetchResult> results(addresses.size());
    if (addresses.empty()) return results;
    std::vector<Transfer> transfers(addresses.size());
    std::size_t batchBytes = 0;
    CURLM* multi = curl_multi_init();
    const std::size_t atOnce = static_cast<std::size_t>(std::max(parallel, 1));
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(atOnce));
    std::size_t started = 0;
    auto start = [&](std::size_t i) {
        Transfer& t = transfers[i];
        t.index = i;
        t.sizeCap = limits.sizeCap;
        t.totalCap = limits.totalCap;
        t.batchBytes = &batchBytes;
        t.cancelled = limits.cancelled;
        t.result = &results[i];
        t.easy = common::curl::newEasyHandle();
        CURL* e = t.easy.get();
        curl_easy_setopt(e, CURLOPT_URL, addresses[i].c_str());
        common::curl::allowWebOnly(e);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 20L);
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory only
        curl_easy_setopt(e, CURLOPT_SHARE, share.impl().share);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millisecondsLeft(limits));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.sizeCap));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Mozilla/5.0 (X11; Linux x86_64) zorvex page control");
        if (!limits.referer.empty()) curl_easy_setopt(e, CURLOPT_REFERER, limits.referer.c_str());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, keepBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        common::curl::stopWhenSet(e, limits.cancelled);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_multi_add_handle(multi, e);
    };
    auto finish = [&](Transfer& t) {
        curl_multi_remove_handle(multi, t.easy.get());
        t.easy.reset();
    };
    auto pastDeadline = [&] { return std::chrono::steady_clock::now() >= limits.deadline; };
    auto cancelled = [&] { return limits.cancelled && limits.cancelled->load(); };

    std::size_t active = 0;
    for (; started < addresses.size() && active < atOnce; ++started, ++active) start(started);
    while (active > 0) {
        int stillRunning = 0;
        if (curl_multi_perform(multi, &stillRunning) != CURLM_OK) break;
        CURLMsg* message;
        int queued;
        while ((message = curl_multi_info_read(multi, &queued))) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
            FetchResult& r = *t->result;
            char* finalAddress = nullptr;
            curl_easy_getinfo(t->easy.get(), CURLINFO_EFFECTIVE_URL, &finalAddress);
            r.finalAddress = finalAddress ? finalAddress : addresses[t->index];
            curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
            char* contentType = nullptr;
            curl_easy_getinfo(t->easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
            r.contentType = contentType ? contentType : "";
            CURLcode code = message->data.result;
            r.received = code == CURLE_OK;
            if (!r.received) {
                batchBytes -= r.body.size();
                r.body.clear();
                r.body.shrink_to_fit();
                r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
                r.error = t->overCap || code == CURLE_FILESIZE_EXCEEDED ? "the body is larger than the cap"
                          : t->errorText[0]                           ? t->errorText
                                                                      : curl_easy_strerror(code);
            }
            finish(*t);
            --active;
            if (onDone) onDone(t->index, r);
            if (started < addresses.size() && !cancelled() && !pastDeadline()) {
                start(started++);
                ++active;
            }
        }
        if (active == 0 || cancelled() || pastDeadline()) break;
        // Short waits, so that a cancel is seen soon even while nothing moves.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        if (cancelled()) break;
    }

    for (Transfer& t : transfers) {
        if (!t.result) continue;  // never started
        if (!t.result->received && t.result->error.empty()) {
            t.result->timedOut = !cancelled();
            t.result->error = cancelled() ? "cancelled" : "out of time";
        }
        if (t.easy) finish(t);
    }
    for (FetchResult& r : results)
        if (!r.received && r.error.empty()) {
            r.timedOut = !cancelled();
            r.error = cancelled() ? "cancelled" : "out of time";
        }
    curl_multi_cleanup(multi);
    return results;
}

}  // namespace platform::page
