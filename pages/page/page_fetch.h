#pragma once
// The page control's downloads, with libcurl: http and https only, redirects followed, cookies
// kept for the control's whole life, compressed bodies accepted, a deadline for the whole
// load, a cap on each body's size and on a batch's bytes. Transfers of one batch run in parallel.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::page {

// What the transfers of one page control share (libcurl's share handle): the cookie store and
// the name lookups.
class FetchShare {
public:
    FetchShare();
    ~FetchShare();
    FetchShare(const FetchShare&) = delete;
    FetchShare& operator=(const FetchShare&) = delete;

    // Puts cookies into the store, each a line of the Netscape cookie file format (domain,
    // subdomains TRUE/FALSE, path, secure TRUE/FALSE, expiry in seconds or 0, name, value, by tabs).
    void addCookies(const std::vector<std::string>& lines);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

struct FetchLimits {
    std::chrono::steady_clock::time_point deadline;  // transfers still running then are ended
    std::size_t sizeCap = 0;                          // each body
    std::size_t totalCap = 0;                         // all bodies of one batch together; 0: none
    const std::atomic<bool>* cancelled = nullptr;  // checked while waiting; ends every transfer
    std::string referer;                           // sent with the request when not empty
};

struct FetchResult {
    bool received = false;     // a whole response arrived (any status)
    long status = 0;           // the HTTP status of the last response
    std::string body;
    std::string finalAddress;  // after redirects
    std::string contentType;   // the Content-Type header of the last response, if any
    std::string error;         // why nothing was received
    bool timedOut = false;     // because the deadline came first
};

// Fetches every address at most `parallel` at a time (transfers are made as they start, so a
// long list costs little before its turn); results in the order of addresses.
// onDone, when given, runs on the calling thread as each transfer ends, with its index and
// result; the result is not touched by the fetch afterwards (its body may be taken).
using FetchDone = std::function<void(std::size_t index, FetchResult& result)>;
std::vector<FetchResult> fetchAll(FetchShare& share, const std::vector<std::string>& addresses,
                                  const FetchLimits& limits, int parallel, const FetchDone& onDone = {});

}  // namespace platform::page
