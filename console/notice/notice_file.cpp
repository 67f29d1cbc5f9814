#include "console/notice/notice_file.h"

#include <algorithm>

#include "common/curl/curl_setup.h"
#include "common/curl/host_checks.h"

namespace console::notice {

std::string noticeAddress(std::string_view host) { return "http://" + std::string(host) + "/kzt.txt"; }

std::string fetchNoticeText(std::string_view host, const NoticeFetchOptions& options) {
    if (!common::curl::isHostWithFolder(host)) return {};
    common::curl::EasyHandle curl = common::curl::newEasyHandle();
    if (!curl) return {};
    CURL* c = curl.get();
    const std::string address = noticeAddress(host);
    // The rest of a longer file is not needed.
    common::curl::CappedBody download;
    download.cap = options.maxBytes;
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    common::curl::allowWebOnly(c);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);  // a missing file is no notice
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // To libcurl a timeout of 0 means no limit, so zero and negative values become 1 ms.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, options.timeoutMilliseconds)));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    common::curl::receiveInto(c, download);
    const CURLcode result = curl_easy_perform(c);
    // Reaching the cap stops the transfer with a write error; cut tells that from a real one, and
    // the text so far is kept.
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && download.cut)) return std::move(download.text);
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
    // Only the first two lines count: a long file is not split whole every few seconds.
    Notice notice;
    const std::size_t firstEnd = text.find("\r\n");
    notice.endRequest = text.substr(0, firstEnd) == "1";
    if (firstEnd == std::string_view::npos) return notice;
    const std::string_view second = text.substr(firstEnd + 2);
    notice.message = std::string(second.substr(0, second.find("\r\n")));
    return notice;
}

}  // namespace console::notice
