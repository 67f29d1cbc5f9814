#pragma once
// One page load of the page control, run on its worker: the page, its parse, then its pictures
// fetched in parallel and decoded.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "page/page_fetch.h"
#include "page/page_model.h"

namespace platform::page {

struct LoadSettings {
    std::chrono::milliseconds timeout{15000};
    std::size_t sizeCap = 64u << 20;
    int parallelPictures = 6;
};

// The loaded page; null when cancelled. A page that could not be fetched is an empty page at
// its address; an HTTP error's body is the page.
std::shared_ptr<PageModel> loadPage(FetchSession& session, const std::string& address,
                                    const LoadSettings& settings, const std::atomic<bool>& cancelled);

}  // namespace platform::page
