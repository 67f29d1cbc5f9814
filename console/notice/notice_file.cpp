#include "console/notice/notice_file.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace console::notice {
namespace {

struct Download {
    std::string body;
    std::size_t limit = 0;
    bool cut = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = download->limit - download->body.size();
    if (bytes > room) {
        download->body.append(data, room);
        download->cut = true;
        return 0;  // ends the transfer: the rest is not needed
    }
    download->body.append(data, bytes);
    return bytes;
}

// A host, an optional port and an optional folder; nothing that makes the address another
// (no user part, query or fragment, no blanks).
bool isPlainHost(std::string_view host) {
    if (host.empty() || host.size() > 512 || host.front() == '/') return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '/' ||
               c == '_' || c == '~' || c == '[' || c == ']';
    });
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

std::string noticeAddress(std::string_view host) { return "http://" + std::string(host) + "/kzt.txt"; }

std::string fetchNoticeText(std::string_view host, const NoticeFetchOptions& options) {
    if (!isPlainHost(host)) return {};
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) return {};
    CURL* c = curl.get();
    const std::string address = noticeAddress(host);
    Download download;
    download.limit = options.maxBytes;
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);  // a missing file is no notice
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, options.timeoutMilliseconds)));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &download);
    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && download.cut)) return std::move(download.body);
    return {};
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            lines.emplace_back(text);
            return lines;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
}

Notice readNotice(std::string_view text) {
    const std::vector<std::string> lines = splitLines(text);
    Notice notice;
    notice.endRequest = lines[0] == "1";
    if (lines.size() > 1) notice.message = lines[1];
    return notice;
}

}  // namespace console::notice
