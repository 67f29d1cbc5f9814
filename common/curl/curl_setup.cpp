/*
 * Options and callbacks that callers apply to an easy handle before a transfer. libcurl hands back
 * the plain pointers stored here, to a CappedBody and to a stop flag, so both must stay alive
 * while it runs.
 */
#include "common/curl/curl_setup.h"

#include <algorithm>
#include <mutex>

namespace common::curl {
namespace {

std::size_t keepUpToCap(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<CappedBody*>(user);
    const std::size_t bytes = size * count;
    // The min keeps this at zero or above. With cap 10 and 8 bytes held, room is 2, so a block of
    // 5 adds 2 and sets cut.
    const std::size_t room = body->cap - std::min(body->cap, body->text.size());
    if (bytes > room) {
        body->text.append(data, room);
        body->cut = true;
        return 0;  // ends the transfer: a body without end must not take all memory
    }
    body->text.append(data, bytes);
    return bytes;
}

int stopRequested(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* stop = static_cast<const std::atomic<bool>*>(user);
    return stop && stop->load() ? 1 : 0;
}

}  // namespace

void startCurl() {
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

EasyHandle newEasyHandle() {
    startCurl();
    return EasyHandle(curl_easy_init());
}

void allowWebOnly(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

void receiveInto(CURL* easy, CappedBody& body) {
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepUpToCap);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
}

void stopWhenSet(CURL* easy, const std::atomic<bool>* stop) {
    // libcurl leaves progress calls off by default, and the stop flag would then never be asked.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, stopRequested);
    // The cast only suits the option's pointer type; stopRequested reads the flag as const.
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop));
}

}  // namespace common::curl
