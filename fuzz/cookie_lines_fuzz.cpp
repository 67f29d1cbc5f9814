// fuzz_cookie_lines: the page's cookies as lines of the cookie file format handed to libcurl for
// the picture fetch. The first line of the input is the page's host; each further line is a
// Set-Cookie value as a server sends it, or, after a leading \x01, a cookie's raw fields (domain,
// path, name, value, by \x01) as the browser's store might hold them. Each line made has seven
// fields and no line break, and libcurl makes at most one cookie of it.
#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QString>

#include <curl/curl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/curl/curl_setup.h"
#include "page/page_fetch.h"
#include "page/web/cookie_lines.h"

namespace {

QList<QNetworkCookie> cookiesOf(const QByteArray& line) {
    if (!line.startsWith('\x01')) return QNetworkCookie::parseCookies(line);
    const QList<QByteArray> fields = line.mid(1).split('\x01');
    QNetworkCookie cookie(fields.value(2), fields.value(3));
    cookie.setDomain(QString::fromUtf8(fields.value(0)));
    cookie.setPath(QString::fromUtf8(fields.value(1)));
    return {cookie};
}

std::size_t cookiesCurlMakes(const std::vector<std::string>& lines) {
    common::curl::EasyHandle easy = common::curl::newEasyHandle();
    if (!easy) __builtin_trap();
    curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, "");
    for (const std::string& line : lines) curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, line.c_str());
    curl_slist* held = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &held);
    std::size_t count = 0;
    for (curl_slist* at = held; at; at = at->next) ++count;
    curl_slist_free_all(held);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QByteArray> lines = bytes.split('\n');
    const QString host = QString::fromUtf8(lines.takeFirst());
    std::vector<std::string> made;
    for (const QByteArray& line : lines)
        for (const QNetworkCookie& cookie : cookiesOf(line))
            if (auto text = platform::page::cookieLine(cookie, host)) made.push_back(std::move(*text));
    for (const std::string& line : made) {
        if (std::count(line.begin(), line.end(), '\t') != 6) __builtin_trap();
        for (char c : line)
            if (c != '\t' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) __builtin_trap();
    }
    if (made.size() > 64) made.resize(64);
    if (cookiesCurlMakes(made) > made.size()) __builtin_trap();
    platform::page::FetchShare share;
    share.addCookies(made);
    return 0;
}
