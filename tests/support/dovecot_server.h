#pragma once
// dovecot's POP3 server for tests: started in the foreground from a private configuration on
// 127.0.0.1 and a port of its own, with its run and state folders, log, password file and
// mailbox in a temporary folder; one user with a maildir that the test fills. Stopped (and the
// folder removed) by the destructor. Nothing of the system's dovecot is used or touched.
//
//   testsupport::DovecotServer server({.tls = true});
//   server.addMail("Subject: hello\r\n\r\nbody\r\n");
//   FetchMarkedMail("127.0.0.1", server.user(), server.password(), marker, {.port = server.port()});
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "common/non_copyable.h"

namespace testsupport {

struct DovecotOptions {
    bool tls = false;  // offers STLS with a self-signed certificate for 127.0.0.1 (certificateFile())
};

class DovecotServer : common::NonCopyable {
public:
    // Throws std::runtime_error when dovecot does not come up.
    explicit DovecotServer(DovecotOptions options = {});
    ~DovecotServer();

    int port() const { return port_; }
    std::string user() const { return "quiz"; }
    std::string password() const { return "pop3-test-secret"; }
    // The certificate the server shows for STLS (trust it to log in over STLS).
    std::string certificateFile() const { return (folder_ / "cert.pem").string(); }

    // Puts a mail in the mailbox; mails are listed in the order they were added.
    void addMail(const std::string& mail);
    // The server's log so far (logins and the mails each session fetched).
    std::string log() const;

    // dovecot is installed where the tests run.
    static bool available();

private:
    void stop();
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    int mails_ = 0;
};

// A port on 127.0.0.1 that nothing listens on (it was free a moment ago).
int unusedLocalPort();

}  // namespace testsupport
