#pragma once
// How a page control loads its pages: one engine per control. The static engine fetches and
// parses (page_loading.h); the web engine (page/web/) runs the page in Chromium and takes its
// live document. Either way a load ends in a PageModel whose pictures are decoded by our decoders.
#include <functional>
#include <memory>
#include <string>

#include "page/page_loading.h"
#include "page/page_model.h"

namespace platform::page {

class PageEngine {
public:
    virtual ~PageEngine() = default;

    // Called once per load that is not cancelled, on any thread, with the page (an empty page at
    // the address for a page that could not be shown).
    using Done = std::function<void(std::shared_ptr<PageModel>)>;

    // Starts loading address; called on the window thread. A load still running is cancelled
    // first: its done is never called.
    virtual void load(const std::string& address, const LoadSettings& settings, Done done) = 0;

    // Makes ready for a first load without starting one, so that the first load costs no more
    // than a later one; called on the window thread when the control is made, and must not hold
    // it up.
    virtual void prepare() {}

    // Ends the current load without calling its done; called on the window thread. Returns soon;
    // work that cannot be interrupted finishes on its own and is dropped.
    virtual void cancel() = 0;
};

// Today's engine: libcurl and an HTML5 parse, no scripts.
std::unique_ptr<PageEngine> makeStaticPageEngine();

}  // namespace platform::page
