#pragma once
// The page control: a hidden browser that loads a page and its pictures and serves the page's
// document through its render window (class "Internet Explorer_Server").
//
// Two engines load the pages (chosen when the control is made, the setting `page_engine`):
// - static (staticPageEngine() below): a worker fetches the page (http and https only), parses
//   it as HTML5, fetches and decodes the pictures of its `img` and image-`input` elements in
//   parallel; no scripts run;
// - web (pages/web_page_engine.h, a library of its own): Chromium loads the page and runs its
//   scripts; once they have settled, the live document is taken as it stands, and its pictures
//   are fetched with the page's cookies and decoded by the same decoders.
// Either way the page-loaded notification is posted to the window thread only when the page and
// its pictures are in, and there the new document is swapped in and the handler runs. Meanwhile, from the navigate() on, the document is an empty
// page at the new address: a page that has started loading counts as shown. A newer navigate()
// supersedes an older one: the older load is cancelled and never notifies.
//
// A page that cannot be loaded (HTTP error status, network failure, time-out, a body over the
// size cap, an address that is not http/https) still ends in a page-loaded notification, as a
// browser shows an error page: for an HTTP error the server's own body is the page; for every
// other failure the document is an empty page (a body without elements). Either way the
// document's `location` is the address that was asked for (after redirects, where any
// were followed).
//
// The document is a snapshot: scripts of the page never change it afterwards. It answers `body`, `all`, `images`, `location`; elements answer
// `all`, `tagName`, `src`, `type`, `contentEditable`, `getAttribute`, `innerText`; the body
// answers `createControlRange`; collections answer `length`, `item(index)`, `tags(name)`; a
// control range answers `add(element)` and `execCommand("Copy")`, which puts the element's
// decoded picture on the clipboard as a bitmap. Everything is used on the window thread.
//
// Thread rule: the window thread; the loading runs on workers of its own.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "pages/page_outcome.h"
#include "platform/automation.h"
#include "platform/types.h"

namespace platform {

namespace page {
class PageEngine;
}
// A control's engine, as the control holds it (the engine's interface, page::PageEngine, is
// the layer's own); one per control.
using PageEngine = std::shared_ptr<page::PageEngine>;

// The engine without scripts (libcurl and an HTML5 parse).
PageEngine staticPageEngine();

class PageControl {
public:
    // Creates the render window now, a child of parent (the root / top level when 0), and lets
    // the engine make ready for the first page (the web engine starts Chromium with an empty
    // page shortly after, once the window thread's loop has run a while). Without an engine the
    // static one loads the pages.
    explicit PageControl(WindowHandle parent = 0, PageEngine engine = nullptr);
    // Stops loading, destroys the render window and stops serving its document.
    ~PageControl();
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;

    WindowHandle window() const;

    // Returns at once; a new navigate cancels and supersedes the previous one.
    void navigate(const std::string& address);

    // Starts loading address in the background, so that a search the player is about to make
    // finds its page loaded or on its way. Nothing shown changes: the document, locationURL()
    // and outcome() stay those of the shown page, and no page-loaded notification comes for it.
    // A navigate() to the same address, with the same time-out and size cap, takes that load
    // instead of starting again (its notification follows at once, or when the load ends; the
    // time-out counts from the early start); a navigate() elsewhere, dropLoadAhead() or another
    // address drops it. A load ahead that already failed or timed out is not taken: the
    // navigate() loads again. While a navigation loads, the early load waits for it to end.
    void loadAhead(const std::string& address);
    void dropLoadAhead();
    // The address loaded (or waiting to load) ahead; empty when none.
    std::string aheadAddress() const;

    // Runs on the window thread after each page (or error page) has been put into the document.
    void setPageLoadedHandler(std::function<void(const std::string& address)> handler);

    // The shown page's document (an empty page while a navigation loads); null before the first
    // navigate().
    ObjectRef document() const;
    // The address of the shown page, the one loading included (empty before any navigate()).
    std::string locationURL() const;
    // How the shown page's load ended (Loading from navigate() until its page-loaded
    // notification, and before the first navigate()).
    PageOutcome outcome() const;

    // Bounds a whole load, the page and its pictures; a picture still missing at the end is
    // "no picture". On the web engine it bounds the wait for the page's scripts to settle; the
    // pictures then have what is left of it, and at least a third of it. Applies to later
    // navigations.
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    void setTimeout(std::chrono::milliseconds timeout);

    // The most bytes kept of the page and of each picture; a longer body fails like a
    // network error. Applies to later navigations.
    static constexpr std::size_t kDefaultSizeCap = 64u << 20;
    void setSizeCap(std::size_t bytes);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
