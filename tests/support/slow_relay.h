#pragma once
// A relay on 127.0.0.1 in front of a real server (dovecot), for the servers that misbehave: from
// the client's first line that starts with a given command on, the server's answers are passed
// on a few bytes a second, or not at all. The client's bytes always pass at once, and are kept
// for the test to read (with a command the client never sends, the relay only listens in).
// Stops (and drops every connection) with the destructor.
//
//   testsupport::SlowRelay relay(server.port(), {.afterCommand = "LIST", .bytesPerSecond = 0});
//   FetchMarkedMail("127.0.0.1", ..., {.port = relay.port()});
#include <memory>
#include <string>

#include "common/non_copyable.h"

namespace testsupport {

struct SlowRelayOptions {
    std::string afterCommand;  // "RETR", "LIST" …; empty: from the server's first byte
    int bytesPerSecond = 4;    // 0: nothing more is passed on
};

class SlowRelay : common::NonCopyable {
public:
    // Throws std::runtime_error when it cannot listen.
    SlowRelay(int serverPort, SlowRelayOptions options);
    ~SlowRelay();

    int port() const;
    // Whether a client has sent the command (or, without one, has connected).
    bool slowedDown() const;
    // Everything the clients have sent so far, connection after connection.
    std::string clientBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
