#pragma once
// The one libcurl set-up of the programs' transfers (the page control's fetches, the notice
// file, the mailbox): libcurl started once for the process, easy handles that clean up after
// themselves, the stop flag that ends a transfer, web-only protocols and a body kept up to a
// cap. What each transfer asks for (addresses, time-outs, caps, options) stays with its caller.
#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace common::curl {

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// libcurl's global start, once per process whichever transfer comes first; any thread.
void startCurl();

// A new easy handle, libcurl started first; null when libcurl cannot make one.
EasyHandle newEasyHandle();

// Only http and https, for the address and for every redirect.
void allowWebOnly(CURL* easy);

// What a transfer receives, up to a cap: more ends the transfer (libcurl answers
// CURLE_WRITE_ERROR) with the first cap bytes kept and cut set.
struct CappedBody {
    std::string text;
    std::size_t cap = 0;
    bool cut = false;
};

// Sends what the transfer receives into body, which must outlive the transfer.
void receiveInto(CURL* easy, CappedBody& body);

// Ends the transfer (CURLE_ABORTED_BY_CALLBACK) once *stop is set: libcurl asks now and then,
// also while it waits for the server. Null: never.
void stopWhenSet(CURL* easy, const std::atomic<bool>* stop);

}  // namespace common::curl
