#include "page/web/cookie_lines.h"

#include <QDateTime>

#include <algorithm>

namespace platform::page {
namespace {

// libcurl splits a line at tabs, and a line break or NUL would end it early: a field that holds
// one would move the value into another cookie's place.
bool fitsInAField(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

}  // namespace

std::optional<std::string> cookieLine(const QNetworkCookie& cookie, const QString& pageHost) {
    const std::string domain = (cookie.domain().isEmpty() ? pageHost : cookie.domain()).toStdString();
    const std::string path = cookie.path().isEmpty() ? std::string("/") : cookie.path().toStdString();
    const std::string name = cookie.name().toStdString(), value = cookie.value().toStdString();
    // A line that begins with '#' is a comment to libcurl (its "#HttpOnly_" prefix a flag); a
    // name-less cookie is a line of six fields that libcurl reads otherwise.
    if (domain.empty() || domain.front() == '#' || name.empty()) return std::nullopt;
    for (const std::string* field : {&domain, &path, &name, &value})
        if (!fitsInAField(*field)) return std::nullopt;
    const bool subdomains = domain.front() == '.';
    const qint64 expiry = cookie.isSessionCookie() ? 0 : std::max<qint64>(cookie.expirationDate().toSecsSinceEpoch(), 1);
    return domain + '\t' + (subdomains ? "TRUE" : "FALSE") + '\t' + path + '\t' + (cookie.isSecure() ? "TRUE" : "FALSE") +
           '\t' + std::to_string(expiry) + '\t' + name + '\t' + value;
}

}  // namespace platform::page
