#include "page/page_loading.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "page/address_resolution.h"
#include "page/page_charset.h"
#include "page/picture_decoding.h"
#include "platform/errors.h"

namespace platform::page {
namespace {

using Clock = std::chrono::steady_clock;

// The decoded pixels a page may still take; a picture takes its share before it is decoded, so
// that parallel decodes never hold more than the budget together.
class PixelBudget {
public:
    explicit PixelBudget(std::int64_t pixels) : left_(pixels) {}

    // Takes all of `wanted` pixels or nothing; the amount taken.
    std::int64_t take(std::int64_t wanted) {
        std::int64_t left = left_.load();
        do {
            if (wanted <= 0 || left < wanted) return 0;
        } while (!left_.compare_exchange_weak(left, left - wanted));
        return wanted;
    }
    void giveBack(std::int64_t pixels) { left_ += pixels; }

private:
    std::atomic<std::int64_t> left_;
};

std::optional<common::Picture> decodeWithinBudget(std::span<const std::uint8_t> bytes, PixelBudget& budget) {
    // Bytes whose header gives no size are no picture that could be decoded.
    std::optional<PictureSize> size = pictureSize(bytes);
    if (!size || !acceptablePictureSize(size->width, size->height)) return std::nullopt;
    const std::int64_t taken = budget.take(size->width * size->height);
    if (taken == 0) return std::nullopt;
    std::optional<common::Picture> picture = decodePicture(bytes);
    const std::int64_t used = picture ? std::int64_t{picture->width()} * picture->height() : 0;
    if (used > taken) picture.reset();  // the decode made more than its header said: not kept
    budget.giveBack(picture ? taken - used : taken);
    return picture;
}

// The pictures' bytes, decoded by a few workers as they arrive, so that what has come in by the
// deadline is shown whatever is still on its way. Each body is dropped once decoded.
class PictureDecoders {
public:
    PictureDecoders(PageModel& model, const LoadSettings& settings, Clock::time_point deadline,
                    const std::atomic<bool>& cancelled)
        : model_(model), deadline_(deadline), cancelled_(cancelled),
          budget_(static_cast<std::int64_t>(settings.pictureBudget / sizeof(common::Colour))),
          bodies_(model.pictureAddresses.size()) {
        const std::size_t workers = std::min<std::size_t>(4, bodies_.size());
        for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }
    ~PictureDecoders() { finish(); }

    // Picture i's bytes are in (a whole response of any status).
    void arrived(std::size_t i, FetchResult& result) {
        if (!result.received || result.status < 200 || result.status >= 300) return;
        std::lock_guard lock(mutex_);
        bodies_[i] = std::move(result.body);
        due_.push_back(i);
        wake_.notify_one();
    }

    // No more pictures come; returns when the workers are done.
    void finish() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

private:
    bool stopped() const { return cancelled_ || Clock::now() >= deadline_; }

    void work() {
        for (;;) {
            std::string body;
            std::size_t i;
            {
                std::unique_lock lock(mutex_);
                while (due_.empty() && !closed_ && !stopped()) wake_.wait_for(lock, std::chrono::milliseconds(50));
                if (stopped() || due_.empty()) return;
                i = due_.front();
                due_.pop_front();
                body = std::move(bodies_[i]);
            }
            auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
            if (auto picture = decodeWithinBudget(bytes, budget_))
                model_.pictures[i] = std::make_shared<const common::Picture>(std::move(*picture));
        }
    }

    PageModel& model_;
    const Clock::time_point deadline_;
    const std::atomic<bool>& cancelled_;
    PixelBudget budget_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> bodies_;
    std::deque<std::size_t> due_;
    bool closed_ = false;
    std::vector<std::thread> threads_;
};

// Web addresses are fetched, data: addresses read as they stand; each arrives at the decoders.
// Whether the deadline cut a fetch short.
bool loadPictures(FetchShare& share, PageModel& model, FetchLimits limits, const LoadSettings& settings,
                  PictureDecoders& decoders) {
    std::vector<std::string> web;
    std::vector<std::size_t> webSlots;
    std::size_t dataBytes = 0;
    for (std::size_t i = 0; i < model.pictureAddresses.size(); ++i) {
        const std::string& address = model.pictureAddresses[i];
        if (!isDataAddress(address)) {
            web.push_back(address);
            webSlots.push_back(i);
            continue;
        }
        std::optional<std::string> bytes = dataAddressBytes(address);
        if (!bytes || bytes->size() > limits.sizeCap || dataBytes + bytes->size() > limits.totalCap) continue;
        dataBytes += bytes->size();
        FetchResult result;
        result.received = true;
        result.status = 200;
        result.body = std::move(*bytes);
        decoders.arrived(i, result);
    }
    limits.totalCap -= dataBytes;
    const std::vector<FetchResult> results = fetchAll(
        share, web, limits, settings.parallelPictures,
        [&](std::size_t k, FetchResult& result) { decoders.arrived(webSlots[k], result); });
    return std::any_of(results.begin(), results.end(), [](const FetchResult& r) { return r.timedOut; });
}

}  // namespace

std::string navigationAddress(const std::string& address) {
    auto normalized = resolveAddress(address, address);
    return normalized && isWebAddress(*normalized) ? *normalized : address;
}

std::shared_ptr<PageModel> loadPage(FetchShare& share, const std::string& address,
                                    const LoadSettings& settings, const std::atomic<bool>& cancelled) {
    // A browser shows a blank page for what it cannot fetch.
    auto normalized = resolveAddress(address, address);
    if (!normalized || !isWebAddress(*normalized)) return emptyPageModel(address);

    const Clock::time_point deadline = Clock::now() + settings.timeout;
    FetchLimits limits;
    limits.deadline = deadline;
    limits.sizeCap = settings.sizeCap;
    limits.cancelled = &cancelled;
    auto page = fetchAll(share, {*normalized}, limits, 1);
    if (cancelled) return nullptr;
    FetchResult& result = page.front();
    std::string location = result.finalAddress.empty() ? *normalized : result.finalAddress;
    if (!result.received) {
        reportError(ErrorKind::Page, "page \"" + *normalized + "\" not loaded: " + result.error);
        return emptyPageModel(location, result.timedOut ? PageOutcome::TimedOut : PageOutcome::Failed);
    }
    auto model = buildPageModel(pageTextAsUtf8(std::move(result.body), result.contentType), location);
    result.body = {};
    if (cancelled) return nullptr;
    // A server's error page is shown, but it is no page of results.
    if (result.status >= 400) model->outcome = PageOutcome::Failed;
    // The time-out passed during the parse: the page is shown without its pictures.
    if (Clock::now() >= deadline) {
        if (!model->pictureAddresses.empty() && model->outcome == PageOutcome::Shown) model->outcome = PageOutcome::TimedOut;
        return model;
    }

    loadPagePictures(share, *model, settings, deadline, cancelled);
    if (cancelled) return nullptr;
    return model;
}

void loadPagePictures(FetchShare& share, PageModel& model, const LoadSettings& settings,
                      Clock::time_point deadline, const std::atomic<bool>& cancelled) {
    FetchLimits limits;
    limits.deadline = deadline;
    limits.sizeCap = settings.sizeCap;
    limits.cancelled = &cancelled;
    limits.referer = model.location;
    limits.totalCap = settings.pictureBytesCap;
    PictureDecoders decoders(model, settings, deadline, cancelled);
    const bool cutShort = loadPictures(share, model, limits, settings, decoders);
    decoders.finish();
    // Pictures still on their way when time ran out: the page stands as it was then.
    if (model.outcome == PageOutcome::Shown && (cutShort || Clock::now() >= deadline)) model.outcome = PageOutcome::TimedOut;
}

}  // namespace platform::page
