#include "page/page_loading.h"

#include <algorithm>
#include <thread>

#include "page/address_resolution.h"
#include "page/page_charset.h"
#include "page/picture_decoding.h"
#include "platform/errors.h"

namespace platform::page {
namespace {

void decodePictures(PageModel& model, std::vector<FetchResult>& fetched, const std::atomic<bool>& cancelled) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < fetched.size();) {
            if (cancelled) return;
            FetchResult& r = fetched[i];
            if (!r.received || r.status < 200 || r.status >= 300) continue;
            auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size());
            if (auto picture = decodePicture(bytes))
                model.pictures[i] = std::make_shared<const common::Picture>(std::move(*picture));
            r.body = {};
        }
    };
    std::size_t workers = std::min<std::size_t>(4, fetched.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}

}  // namespace

std::shared_ptr<PageModel> loadPage(FetchSession& session, const std::string& address,
                                    const LoadSettings& settings, const std::atomic<bool>& cancelled) {
    // A browser shows a blank page for what it cannot fetch.
    auto normalized = resolveAddress(address, address);
    if (!normalized || !isWebAddress(*normalized)) return emptyPageModel(address);

    FetchLimits limits;
    limits.deadline = std::chrono::steady_clock::now() + settings.timeout;
    limits.sizeCap = settings.sizeCap;
    limits.cancelled = &cancelled;
    auto page = fetchAll(session, {*normalized}, limits, 1);
    if (cancelled) return nullptr;
    FetchResult& result = page.front();
    std::string location = result.finalAddress.empty() ? *normalized : result.finalAddress;
    if (!result.received) {
        reportError("page \"" + *normalized + "\" not loaded: " + result.error);
        return emptyPageModel(location);
    }
    auto model = buildPageModel(pageTextAsUtf8(std::move(result.body), result.contentType), location);
    result.body = {};

    limits.referer = location;
    auto pictures = fetchAll(session, model->pictureAddresses, limits, settings.parallelPictures);
    if (cancelled) return nullptr;
    decodePictures(*model, pictures, cancelled);
    if (cancelled) return nullptr;
    return model;
}

}  // namespace platform::page
