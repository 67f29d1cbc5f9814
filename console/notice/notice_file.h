#pragma once
// The notice file "kzt.txt" on the maker's host: fetched over HTTP with libcurl, taken as code
// page 936 text and split at "\r\n". Line 1 exactly "1" asks for the drawing tool to be ended;
// line 2 is the message shown with that request.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console::notice {

struct NoticeFetchOptions {
    // Well past the 5 s between two checks: a slow host is not a dead one, and the clock starts
    // no second check while one waits.
    int timeoutMilliseconds = 15000;
    std::size_t maxBytes = 1u << 20;   // only the first lines matter: the rest is not read
};

// "http://" + host + "/kzt.txt".
std::string noticeAddress(std::string_view host);

// The notice file's bytes; empty when the host is unset or malformed, cannot be reached, does not
// answer in time, answers with an error status (a missing file), or sends nothing. A body longer
// than maxBytes is cut there. Blocks: run it off the window thread.
std::string fetchNoticeText(std::string_view host, const NoticeFetchOptions& options = {});

// The text split at every "\r\n" (an empty text gives one empty line).
std::vector<std::string> splitLines(std::string_view text);

struct Notice {
    bool endRequest = false;  // line 1 is exactly "1"
    std::string message;      // line 2, empty when there is none
};
Notice readNotice(std::string_view text);

}  // namespace console::notice
