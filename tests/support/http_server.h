#pragma once
// A small HTTP/1.1 server for tests: listens on 127.0.0.1 on a port the kernel picks and
// answers from a thread of the test process; every answer closes its connection.
//
//   using testsupport::respond;
//   testsupport::HttpServer server;
//   server.add("/page.html", respond("<img src=a.png>"));                  // 200 text/html
//   server.add("/a.png", respond(pngBytes, "image/png"));
//   server.add("/missing", respond("not here", "text/plain", 404));
//   server.add("/slow", respond("late").delayed(500));
//   server.add("/trickle", respond("late").bodyDelayed(500));             // head now, body later
//   server.add("/hang", respond("").neverAnswering());                     // reads, never replies
//   server.add("/flood", respond("").endlessBody());                       // a body without end
//   server.add("/zipped", respond(text).gzipped());                        // when the client accepts gzip
//   server.addRedirect("/old", "/page.html");                              // 302 to url("/page.html")
//   server.add("/login", respond("ok").settingCookie("session=42"));
//   server.add("/private", respond("secret").requiringCookie("session=42")); // 403 without it
//   std::string address = server.url("/page.html");                       // http://127.0.0.1:PORT/page.html
//   server.requestCount("/a.png");                                         // how often it was asked for
//   server.lastRequestBody("/report");                                     // what a page posted last
//
// A route matches the request's path with its query, else its path alone; anything else is 404.
// Routes may be added while the server runs. The destructor ends every connection, hanging
// ones too.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/non_copyable.h"

namespace testsupport {

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    int delayMilliseconds = 0;   // waits this long before answering
    int bodyDelayMilliseconds = 0;  // sends the head, then waits this long before the body
    bool neverAnswer = false;    // keeps the connection open and silent until the client leaves
    bool endless = false;        // sends body (or filler) again and again, without a length
    bool gzip = false;           // gzip-compresses the body when the request accepts gzip
    std::string setCookie;       // a Set-Cookie value, e.g. "session=42; Path=/"
    std::string requireCookie;   // "name=value" the request's Cookie header must carry, else 403
    std::vector<std::pair<std::string, std::string>> headers;  // further response headers

    HttpResponse delayed(int milliseconds) const { auto r = *this; r.delayMilliseconds = milliseconds; return r; }
    HttpResponse bodyDelayed(int milliseconds) const { auto r = *this; r.bodyDelayMilliseconds = milliseconds; return r; }
    HttpResponse neverAnswering() const { auto r = *this; r.neverAnswer = true; return r; }
    HttpResponse endlessBody() const { auto r = *this; r.endless = true; return r; }
    HttpResponse gzipped() const { auto r = *this; r.gzip = true; return r; }
    HttpResponse settingCookie(std::string cookie) const { auto r = *this; r.setCookie = std::move(cookie); return r; }
    HttpResponse requiringCookie(std::string cookie) const { auto r = *this; r.requireCookie = std::move(cookie); return r; }
    HttpResponse withHeader(std::string name, std::string value) const {
        auto r = *this;
        r.headers.emplace_back(std::move(name), std::move(value));
        return r;
    }
};

inline HttpResponse respond(std::string body, std::string contentType = "text/html; charset=utf-8", int status = 200) {
    HttpResponse r;
    r.status = status;
    r.contentType = std::move(contentType);
    r.body = std::move(body);
    return r;
}

class HttpServer : common::NonCopyable {
public:
    // Throws std::runtime_error when it cannot listen.
    HttpServer();
    ~HttpServer();

    void add(const std::string& path, HttpResponse response);
    // A redirect (302 unless given) to url(target), or to target itself when it is absolute.
    void addRedirect(const std::string& path, const std::string& target, int status = 302);

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // Requests seen for a path (with its query, as requested), answered or not.
    int requestCount(const std::string& path) const;
    // The last request's header value (name compared case-insensitively), empty when none.
    std::string lastRequestHeader(const std::string& path, const std::string& name) const;
    // The last request's body (a page's POST), empty when none.
    std::string lastRequestBody(const std::string& path) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// gzip-compresses bytes (as the server does for gzip routes).
std::string gzipCompress(const std::string& bytes);

}  // namespace testsupport
