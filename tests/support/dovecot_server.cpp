/*
 * Starts a dovecot process on a loopback port and keeps all its files in one temporary folder. The
 * constructor lays out the folder, settles which users the processes run as, writes the
 * configuration and forks the server, then polls the port until it accepts a connection. From then
 * on pid_ holds the child, and a negative pid_ means that no server runs. addMail() drops files
 * straight into the maildir, and log() reads the server's log file. The destructor stops the
 * process before it removes the folder.
 */
#include "tests/support/dovecot_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

namespace fs = std::filesystem;
constexpr const char* kDovecot = "/usr/sbin/dovecot";

// Tells the constructor whether the server listens yet; the connection is closed at once without a
// word of POP3.
bool acceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// An id without a passwd entry, as can happen in containers, gives "nobody".
std::string userName(uid_t uid) {
    if (const passwd* entry = ::getpwuid(uid)) return entry->pw_name;
    return "nobody";
}

}  // namespace

// Binds to port 0, which the zeroed address holds, so the kernel picks a free port, and
// getsockname() tells which. The socket is closed before returning, so another process can take
// the port before the caller binds it.
int unusedLocalPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

bool DovecotServer::available() { return ::access(kDovecot, X_OK) == 0; }

DovecotServer::DovecotServer(DovecotOptions options) {
    static std::atomic<int> counter{0};
    // Process id and counter keep servers apart: process 4242 gets dovecot_4242_0, then
    // dovecot_4242_1. A leftover of an earlier process with the same id is cleared first.
    folder_ = fs::temp_directory_path() / ("dovecot_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "run");
    fs::create_directories(folder_ / "state");
    const fs::path home = folder_ / "mail" / user();
    for (const char* sub : {"new", "cur", "tmp"}) fs::create_directories(home / "Maildir" / sub);
    // The login processes run as another user when we are root: they must reach the run folder.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);

    // dovecot runs no login or mail process as root: a root test hands them to unprivileged users.
    const bool root = ::geteuid() == 0;
    const std::string self = userName(::geteuid());
    std::string loginUser = root ? (::getpwnam("dovenull") ? "dovenull" : "nobody") : self;
    // These numbers stand only when the system has no "nobody" entry; otherwise the entry's ids
    // replace them below.
    uid_t mailUid = root ? 65534 : ::geteuid();
    gid_t mailGid = root ? 65534 : ::getegid();
    if (root) {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            mailUid = nobody->pw_uid;
            mailGid = nobody->pw_gid;
        }
        // The iterator yields what is inside the folder but not the folder itself, which therefore
        // gets its own chown below.
        for (const auto& entry : fs::recursive_directory_iterator(folder_ / "mail"))
            if (::chown(entry.path().c_str(), mailUid, mailGid) != 0) throw std::runtime_error("chown failed");
        if (::chown((folder_ / "mail").c_str(), mailUid, mailGid) != 0) throw std::runtime_error("chown failed");
    }

    std::ofstream(folder_ / "passwd") << user() << ":{PLAIN}" << password() << "\n";
    if (options.tls) {
        // The client connects by address, so the certificate names the IP as subjectAltName. With
        // -nodes the key has no passphrase, which nobody could type in at startup.
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                                    " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                    (folder_ / "key.pem").string() + "' -out '" + (folder_ / "cert.pem").string() +
                                    "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");
    }

    // Up to three attempts, each with a new port and a rewritten configuration, because the port
    // found free may be gone when dovecot binds it.
    for (int attempt = 0; attempt < 3 && pid_ < 0; ++attempt) {
        port_ = unusedLocalPort();
        const fs::path config = folder_ / "dovecot.conf";
        std::ofstream out(config);
        out << "protocols = pop3\n"
            << "listen = 127.0.0.1\n"
            << "base_dir = " << (folder_ / "run").string() << "\n"
            << "state_dir = " << (folder_ / "state").string() << "\n"
            << "log_path = " << (folder_ / "dovecot.log").string() << "\n"
            << "default_internal_user = " << self << "\n"
            << "default_internal_group = " << (root ? "root" : self) << "\n"
            << "default_login_user = " << loginUser << "\n"
            << "first_valid_uid = 1\n"
            << "disable_plaintext_auth = no\n"
            << "auth_failure_delay = 0\n"
            << "auth_mechanisms = plain login\n"
            << "mail_location = maildir:" << (folder_ / "mail").string() << "/%u/Maildir\n";
        // The "<" before a path makes dovecot read the setting's value from that file.
        if (options.tls)
            out << "ssl = yes\nssl_cert = <" << (folder_ / "cert.pem").string() << "\nssl_key = <"
                << (folder_ / "key.pem").string() << "\n";
        else
            out << "ssl = no\n";
        // %u is the login name, so the static home resolves to mail/quiz, the folder made above.
        out << "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u " << (folder_ / "passwd").string()
            << "\n}\n"
            << "userdb {\n  driver = static\n  args = uid=" << mailUid << " gid=" << mailGid << " home="
            << (folder_ / "mail").string() << "/%u\n}\n"
            << "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    address = 127.0.0.1\n    port = " << port_
            << "\n  }\n  inet_listener pop3s {\n    port = 0\n  }\n}\n"
            << "service anvil {\n  chroot =\n}\n";
        out.close();

        // Taken before the fork so that the child can compare it with its own parent.
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            // A test that dies without its destructors must not leave the server behind: it
            // would keep the test's output open and the test runner waiting.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent died before prctl() took effect, the signal would never come; a
            // changed parent id shows that case.
            if (::getppid() != parent) ::_exit(127);
            ::execl(kDovecot, kDovecot, "-F", "-c", config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child < 0) throw std::runtime_error("fork failed");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            // A child that has exited is reaped here, which ends the wait early instead of using
            // up the 15 seconds.
            if (::waitpid(child, &status, WNOHANG) == child) break;  // it gave up (the port was taken?)
            if (acceptsConnections(port_)) {
                // Set only once the port answers, which also ends the attempts.
                pid_ = child;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid_ < 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    if (pid_ < 0) {
        // The log lies in the folder, so it has to be read before the folder goes.
        const std::string why = log();
        fs::remove_all(folder_);
        throw std::runtime_error("dovecot did not come up: " + why);
    }
}

// The error code overload keeps a failed removal from throwing out of the destructor.
DovecotServer::~DovecotServer() {
    stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

// Asks with SIGTERM and polls for up to five seconds, then kills. The child is reaped either way,
// and pid_ goes back to -1, so a further call does nothing.
void DovecotServer::stop() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void DovecotServer::addMail(const std::string& mail) {
    // Maildir names sort in the order the mails came: the server numbers them that way.
    ++mails_;
    char name[64];
    // The first mail of process 4242 becomes 1000000001.M1P4242.test. The numbers have equal
    // width, so sorting by name is sorting by arrival.
    std::snprintf(name, sizeof name, "%010d.M%dP%d.test", 1000000000 + mails_, mails_, static_cast<int>(::getpid()));
    const fs::path maildir = folder_ / "mail" / user() / "Maildir";
    // Written under tmp and then renamed into new, as maildir requires, so the server never sees
    // half a mail. The stream is a temporary and is closed at the end of its statement, before the
    // rename.
    const fs::path temporary = maildir / "tmp" / name;
    std::ofstream(temporary, std::ios::binary) << mail;
    // As root the file would belong to root, while the mail processes run as nobody, so it changes
    // hands before it becomes visible.
    if (::geteuid() == 0) {
        if (const passwd* nobody = ::getpwnam("nobody"))
            if (::chown(temporary.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) throw std::runtime_error("chown failed");
    }
    fs::rename(temporary, maildir / "new" / name);
}

// Returns the whole file as it stands now, or an empty string when there is none yet.
std::string DovecotServer::log() const {
    std::ifstream in(folder_ / "dovecot.log");
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace testsupport
