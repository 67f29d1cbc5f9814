#pragma once
// How a page control's load ended, so that a caller can tell a results page from a page that
// never came.
//
// Thread rule: a plain value, for any thread.

namespace platform {

enum class PageOutcome {
    Loading,   // a navigation is under way (its empty page is shown)
    Shown,     // the page and its pictures are in
    Failed,    // no page: a network failure, an HTTP error status, a renderer that died
    TimedOut,  // the time-out ended the load; the page is shown as it stood then
};

}  // namespace platform
