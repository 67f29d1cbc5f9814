#pragma once
// The page's cookies, as Chromium's store hands them over, for the fetch of its pictures: each a
// line of the Netscape cookie file format that libcurl takes (FetchShare::addCookies).
#include <QNetworkCookie>
#include <QString>
#include <optional>
#include <string>

namespace platform::page {

// The cookie's line; nothing for a cookie whose fields would not stay fields of one line (a
// tab, a line break or another control character in them) or that names no domain at all.
// pageHost stands for the domain of a cookie that names none.
std::optional<std::string> cookieLine(const QNetworkCookie& cookie, const QString& pageHost);

}  // namespace platform::page
