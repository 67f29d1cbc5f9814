#pragma once
// One page load of the page control, run on its worker: the page, its parse, then its pictures
// fetched in parallel (or read from their data: addresses) and decoded, all within one deadline
// and within budgets that a hostile page cannot pass.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "page/page_fetch.h"
#include "page/page_model.h"

namespace platform::page {

struct LoadSettings {
    // The whole load: the page, its parse and its pictures. What is not done by then is not
    // loaded (pictures); a page not received by then is an empty page.
    std::chrono::milliseconds timeout{15000};
    std::size_t sizeCap = 64u << 20;  // each body
    // The page's pictures together: their downloaded bytes, and their decoded pixels at four
    // bytes each. A picture beyond either counts as not loaded.
    std::size_t pictureBytesCap = 256u << 20;
    std::size_t pictureBudget = 256u << 20;
    int parallelPictures = 6;
};

// The loaded page; null when cancelled. A page that could not be fetched is an empty page at
// its address; an HTTP error's body is the page.
std::shared_ptr<PageModel> loadPage(FetchShare& share, const std::string& address,
                                    const LoadSettings& settings, const std::atomic<bool>& cancelled);

// The page's pictures (model.pictureAddresses), fetched and decoded into model.pictures by the
// deadline; a picture not in by then is no picture. The web engine's second half of a load.
void loadPagePictures(FetchShare& share, PageModel& model, const LoadSettings& settings,
                      std::chrono::steady_clock::time_point deadline, const std::atomic<bool>& cancelled);

// The address a navigation to address shows: its browser form, or the text as given when it is
// no web address.
std::string navigationAddress(const std::string& address);

}  // namespace platform::page
