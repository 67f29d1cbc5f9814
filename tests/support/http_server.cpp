/*
 * Serves prepared responses over HTTP on a loopback port and remembers what was asked of it. The
 * constructor starts listening and an accepting thread; each connection then gets its own thread,
 * which reads one request, records it, copies the matching route, answers and closes. One mutex
 * guards the routes, the records and the list of threads. Stopping uses a flag plus one byte in a
 * pipe that is polled but not read, so the waits that poll the pipe wake at once and stay awake.
 */
#include "tests/support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

struct Request {
    std::string target;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;                            // as long as its Content-Length says
};

constexpr std::size_t kMaxRequestBody = 16 << 20;

}  // namespace

std::string gzipCompress(const std::string& bytes) {
    z_stream z{};
    // 15 is the largest window; adding 16 asks zlib for a gzip header and trailer instead of its
    // own format.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2 failed");
    // Sized to the worst case, so the single deflate call with Z_FINISH can take all the input;
    // the string is cut to the real length afterwards.
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: deflate failed");
    return out;
}

struct HttpServer::Impl {
    int listenFd = -1;
    int wakeRead = -1, wakeWrite = -1;
    std::atomic<bool> stopping{false};
    std::thread acceptor;

    mutable std::mutex mutex;
    // Keyed by a path alone or by a path with its query string; serve tries the longer form first.
    std::map<std::string, HttpResponse> routes;
    std::map<std::string, int> counts;
    std::map<std::string, std::map<std::string, std::string>> lastHeaders;
    std::map<std::string, std::string> lastBodies;
    // Finished threads stay here too, until the destructor joins them.
    std::vector<std::thread> connections;
    int port = 0;

    // Waits until fd is readable; false when the server stops or the wait runs out (-1: none).
    bool waitReadable(int fd, int timeoutMs) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        int rc = ::poll(fds, 2, timeoutMs);
        // Callers can't tell a timeout, a failed poll and a stop apart here; those who need to
        // must look at stopping themselves.
        if (rc <= 0 || stopping) return false;
        // A hang-up or error counts as readable, so that the caller's recv reports it.
        return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }

    // Sleeps, cut short by the server stopping.
    void pause(int ms) {
        pollfd fd{wakeRead, POLLIN, 0};
        ::poll(&fd, 1, ms);
    }

    bool sendAll(int fd, const char* data, std::size_t size) {
        while (size > 0) {
            if (stopping) return false;
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone into an error return instead of a SIGPIPE that would end the test
            // process.
            ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    bool readRequest(int fd, Request& request) {
        std::string buffer;
        char chunk[4096];
        while (buffer.find("\r\n\r\n") == std::string::npos) {
            // The 30 seconds apply to each wait, not to the whole head. The size is checked before
            // a read, so the buffer can pass 65536 by up to one chunk.
            if (buffer.size() > 65536 || !waitReadable(fd, 30000)) return false;
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        std::size_t lineEnd = buffer.find("\r\n");
        std::string line = buffer.substr(0, lineEnd);
        std::size_t s1 = line.find(' ');
        std::size_t s2 = line.find(' ', s1 + 1);
        if (s1 == std::string::npos || s2 == std::string::npos) return false;
        // The method is dropped and the query kept: "GET /a?b=1 HTTP/1.1" gives "/a?b=1".
        request.target = line.substr(s1 + 1, s2 - s1 - 1);
        std::size_t pos = lineEnd + 2;
        std::size_t headEnd = buffer.find("\r\n\r\n");
        // The last header's line end is where headEnd points, so stepping past it ends the loop; a
        // request without headers skips the loop. A repeated header keeps its last value.
        while (pos < headEnd) {
            std::size_t e = buffer.find("\r\n", pos);
            std::string header = buffer.substr(pos, e - pos);
            std::size_t colon = header.find(':');
            if (colon != std::string::npos)
                request.headers[lower(trim(header.substr(0, colon)))] = trim(header.substr(colon + 1));
            pos = e + 2;
        }
        // A body (a page posting what it holds) follows the head, as long as its length says.
        request.body = buffer.substr(headEnd + 4);
        if (request.headers.count("content-length")) {
            const std::size_t length = std::stoul(request.headers["content-length"]);
            // Checked before reading on, so an overlong body is refused by its declared length and
            // the connection closes without an answer.
            if (length > kMaxRequestBody) return false;
            while (request.body.size() < length) {
                if (!waitReadable(fd, 30000)) return false;
                ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) return false;
                request.body.append(chunk, static_cast<std::size_t>(n));
            }
            // Bytes past the declared length are dropped; one connection carries one request.
            request.body.resize(length);
        }
        return true;
    }

    void serve(int fd) {
        Request request;
        if (!readRequest(fd, request)) return;
        std::string path = request.target.substr(0, request.target.find('?'));
        HttpResponse response;
        bool found = false;
        {
            // The route is copied out under the lock, and the slow work below runs without it, so
            // a delayed answer holds up neither other connections nor the test's own calls.
            std::lock_guard lock(mutex);
            counts[request.target]++;
            lastHeaders[request.target] = request.headers;
            lastBodies[request.target] = request.body;
            // A request for "/a?b=1" is recorded under that and under "/a"; without a query both
            // keys are the same, and this check keeps it from counting twice.
            if (path != request.target) {
                counts[path]++;
                lastHeaders[path] = request.headers;
                lastBodies[path] = request.body;
            }
            auto it = routes.find(request.target);
            if (it == routes.end()) it = routes.find(path);
            if (it != routes.end()) {
                response = it->second;
                found = true;
            }
        }
        if (!found) response = respond("not found", "text/plain", 404);

        if (response.neverAnswer) {
            // Silent until the client gives up (its socket closes) or the server stops.
            char c;
            // Whatever else the client sends is read and thrown away, one byte at a time.
            while (waitReadable(fd, -1))
                if (::recv(fd, &c, 1, 0) <= 0) return;
            return;
        }
        // The request is already recorded, so a test can see its count rise while the answer is
        // still held back.
        if (response.delayMilliseconds > 0) pause(response.delayMilliseconds);
        if (stopping) return;

        if (!response.requireCookie.empty()) {
            std::string cookies = request.headers.count("cookie") ? request.headers["cookie"] : "";
            bool present = false;
            std::size_t start = 0;
            // Splits at semicolons: "a=1; b=2" gives "a=1" and, once trimmed, "b=2". A whole
            // name=value piece must equal the required one, case included.
            while (start <= cookies.size()) {
                std::size_t end = cookies.find(';', start);
                if (end == std::string::npos) end = cookies.size();
                if (trim(cookies.substr(start, end - start)) == response.requireCookie) present = true;
                start = end + 1;
            }
            // Replaces the whole response, so the route's own body is not sent with the refusal.
            if (!present)
                response = respond("no cookie", "text/plain", 403);
        }

        std::string body = response.body;
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
                           "\r\nContent-Type: " + response.contentType + "\r\nConnection: close\r\n";
        if (!response.setCookie.empty()) head += "Set-Cookie: " + response.setCookie + "\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        std::string accepted = request.headers.count("accept-encoding") ? lower(request.headers["accept-encoding"]) : "";
        if (response.gzip && accepted.find("gzip") != std::string::npos) {
            body = gzipCompress(body);
            head += "Content-Encoding: gzip\r\n";
        }
        if (response.endless) {
            // No Content-Length is sent, so the client can't know where the body ends; it runs
            // until the client goes or the server stops.
            head += "\r\n";
            if (!sendAll(fd, head.data(), head.size())) return;
            // The filler must not be empty: sendAll would then return true without sending or
            // looking at stopping, and the loop below would never end.
            std::string filler = body.empty() ? std::string(65536, 'x') : body;
            while (sendAll(fd, filler.data(), filler.size())) {
            }
            return;
        }
        // Counted after compression, since the length describes the bytes on the wire.
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        if (sendAll(fd, head.data(), head.size())) {
            // The head has gone out by now, so the client sees status and headers while it waits
            // for the body.
            if (response.bodyDelayMilliseconds > 0) pause(response.bodyDelayMilliseconds);
            if (!stopping) sendAll(fd, body.data(), body.size());
        }
        ::shutdown(fd, SHUT_WR);
        // Let the client read everything before the socket goes.
        char c[256];
        // Closing a socket with unread input can reset the connection and lose data still on its
        // way, so this reads until the client closes or stays quiet for two seconds.
        while (waitReadable(fd, 2000))
            if (::recv(fd, c, sizeof c, 0) <= 0) break;
    }

    void acceptLoop() {
        while (!stopping) {
            if (!waitReadable(listenFd, -1)) {
                if (stopping) return;
                continue;
            }
            int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            // serve takes this same mutex, so a new thread may wait briefly until its entry is in
            // the list.
            std::lock_guard lock(mutex);
            connections.emplace_back([this, fd] {
                // serve returns from many places; closing the socket after it covers them all.
                serve(fd);
                ::close(fd);
            });
        }
    }
};

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("http server: pipe failed");
    impl_->wakeRead = pipeFds[0];
    impl_->wakeWrite = pipeFds[1];
    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (impl_->listenFd < 0) throw std::runtime_error("http server: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname then reads back, so servers can
    // run side by side.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl_->listenFd, 64) != 0 ||
        ::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("http server: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    impl_->port = port_;
    // Started last, because the thread uses the listening socket and the pipe straight away.
    impl_->acceptor = std::thread([this] { impl_->acceptLoop(); });
}

HttpServer::~HttpServer() {
    // Set before the byte is written, so a thread woken by the pipe finds the flag already up.
    impl_->stopping = true;
    char c = 1;
    (void)!::write(impl_->wakeWrite, &c, 1);
    // Once the accepting thread has ended no connection can be added, so the swap below catches
    // them all.
    impl_->acceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(impl_->mutex);
        // The threads are joined outside the lock, as one still in serve may need the mutex to
        // finish. The descriptors close only after that, when nobody polls them.
        connections.swap(impl_->connections);
    }
    for (std::thread& t : connections) t.join();
    ::close(impl_->listenFd);
    ::close(impl_->wakeRead);
    ::close(impl_->wakeWrite);
}

void HttpServer::add(const std::string& path, HttpResponse response) {
    std::lock_guard lock(impl_->mutex);
    // A second add for the same path replaces the first, also while the server is running; answers
    // already copied out are unaffected.
    impl_->routes[path] = std::move(response);
}

void HttpServer::addRedirect(const std::string& path, const std::string& target, int status) {
    // A target with a scheme is used as it stands; a bare path such as "/b" becomes a full address
    // on this server.
    std::string location = target.find("://") != std::string::npos ? target : url(target);
    add(path, respond("moved", "text/plain", status).withHeader("Location", location));
}

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpServer::requestCount(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    // "/a" counts requests with any query, "/a?b=1" only those with exactly that one.
    auto it = impl_->counts.find(path);
    return it == impl_->counts.end() ? 0 : it->second;
}

std::string HttpServer::lastRequestHeader(const std::string& path, const std::string& name) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->lastHeaders.find(path);
    if (it == impl_->lastHeaders.end()) return {};
    // Names are stored in lower case, so the lookup ignores the caller's letter case. An absent
    // header and an empty one both give an empty string.
    auto h = it->second.find(lower(name));
    return h == it->second.end() ? std::string() : h->second;
}

std::string HttpServer::lastRequestBody(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->lastBodies.find(path);
    return it == impl_->lastBodies.end() ? std::string() : it->second;
}

}  // namespace testsupport
