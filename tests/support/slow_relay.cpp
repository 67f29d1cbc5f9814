#include "tests/support/slow_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Compares the beginning only and ignores case, so "LIST" matches "list 1" and also "LISTING".
bool startsWithCommand(const std::string& line, const std::string& command) {
    if (line.size() < command.size()) return false;
    for (std::size_t i = 0; i < command.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != std::toupper(static_cast<unsigned char>(command[i])))
            return false;
    return true;
}

}  // namespace

struct SlowRelay::Impl {
    int serverPort = 0;
    SlowRelayOptions options;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> slowed{false};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> sessions;
    std::string clientBytes;  // under mutex

    void accept() {
        for (;;) {
            pollfd wait{listener, POLLIN, 0};
            // The 50 ms time-out is what lets this thread notice stopping without a new client.
            if (::poll(&wait, 1, 50) < 0 || stopping) return;
            if (!(wait.revents & POLLIN)) continue;
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            // The destructor takes the list under the same lock.
            std::lock_guard lock(mutex);
            sessions.emplace_back([this, client] { relay(client); });
        }
    }

    // One connection: the client's bytes straight through, the server's as the options say.
    void relay(int client) {
        const int server = connectTo(serverPort);
        std::string clientLine, held;
        bool slow = options.afterCommand.empty();
        if (slow) slowed = true;
        Clock::time_point nextByte = Clock::now();
        bool serverOpen = server >= 0;
        while (!stopping && serverOpen) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, 2, 20) < 0) break;
            char buffer[4096];
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                {
                    std::lock_guard lock(mutex);
                    clientBytes.append(buffer, static_cast<std::size_t>(n));
                }
                if (::send(server, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) break;
                for (ssize_t i = 0; i < n && !slow; ++i) {
                    if (buffer[i] != '\n') {
                        clientLine += buffer[i];
                        continue;
                    }
                    if (startsWithCommand(clientLine, options.afterCommand)) slow = slowed = true;
                    clientLine.clear();
                }
            }
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                if (n <= 0) serverOpen = false;
                else held.append(buffer, static_cast<std::size_t>(n));
            }
            // What the server said is passed on: all of it, a byte at a time, or none.
            if (!slow) {
                if (!held.empty() && ::send(client, held.data(), held.size(), MSG_NOSIGNAL) < 0) break;
                held.clear();
            } else if (options.bytesPerSecond > 0 && !held.empty() && Clock::now() >= nextByte) {
                if (::send(client, held.data(), 1, MSG_NOSIGNAL) < 0) break;
                held.erase(0, 1);
                nextByte = Clock::now() + std::chrono::milliseconds(1000 / options.bytesPerSecond);
            }
        }
        // A server that has hung up is held open towards a slowed client until the test ends.
        while (!stopping && slow && server >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (server >= 0) ::close(server);
        ::close(client);
    }
};

SlowRelay::SlowRelay(int serverPort, SlowRelayOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->serverPort = serverPort;
    impl_->options = std::move(options);
    impl_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so the kernel picks a free one and getsockname tells which.
    if (impl_->listener < 0 || ::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl_->listener, 16) != 0 ||
        ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (impl_->listener >= 0) ::close(impl_->listener);
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    }
    impl_->port = ntohs(address.sin_port);
    // The thread holds a plain pointer to Impl, valid because the destructor joins it before impl_
    // goes.
    impl_->acceptor = std::thread([impl = impl_.get()] { impl->accept(); });
}

SlowRelay::~SlowRelay() {
    impl_->stopping = true;
    // Joined first, so no new session can be added while the list is taken.
    impl_->acceptor.join();
    std::vector<std::thread> sessions;
    {
        std::lock_guard lock(impl_->mutex);
        // Taken out under the lock and joined outside it; each session sees stopping within a poll
        // or a short sleep.
        sessions.swap(impl_->sessions);
    }
    for (std::thread& session : sessions) session.join();
    ::close(impl_->listener);
}

int SlowRelay::port() const { return impl_->port; }

bool SlowRelay::slowedDown() const { return impl_->slowed; }

std::string SlowRelay::clientBytes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->clientBytes;
}

}  // namespace testsupport
