/*
 * Starts a headless sway with XWayland in a private runtime folder, waits until an X client gets
 * in, and gives tests the environment that programs need to join the session. Every long-running
 * child goes through spawn, which puts it in one process group and in children_, so stopAll can
 * end them together. Short helper programs go through runQuietly, which waits for them. The
 * constructor's order matters: the account and folder come first, then sway, then the names it
 * chose, and the portals last because they need all of these. Each failure after the first spawn
 * calls stopAll itself, as a constructor that throws gets no destructor call.
 */
#include "tests/support/sway_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The ordinary user sway runs as when the test runs as root.
constexpr const char* kSwayUser = "zorvexsway";

// A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
};

std::optional<Account> account(const char* name) {
    // getpwnam's entry is overwritten by later lookups, so its name is copied into the Account.
    if (const passwd* entry = ::getpwnam(name)) return Account{entry->pw_uid, entry->pw_gid, entry->pw_name};
    return std::nullopt;
}

// What execvpe takes: argv, and the test's environment (unless left out) with these variables
// set. The vectors point into the strings, so the whole is kept together until the exec.
struct ExecVectors {
    std::vector<std::string> envText;
    std::vector<char*> args, envp;
};

void fillExecVectors(ExecVectors& exec, const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& environment, bool inheritEnvironment) {
    for (char** e = environ; inheritEnvironment && *e; ++e) {
        const std::string entry = *e;
        // A variable that is set anew is left out here rather than listed twice: for "DISPLAY=:0"
        // the key is "DISPLAY", and the entry is skipped when environment has it.
        if (!environment.contains(entry.substr(0, entry.find('=')))) exec.envText.push_back(entry);
    }
    for (const auto& [key, value] : environment) exec.envText.push_back(key + "=" + value);
    for (const auto& a : argv) exec.args.push_back(const_cast<char*>(a.c_str()));
    exec.args.push_back(nullptr);
    // Pointers are taken only after the last push_back, since a growing vector moves its strings.
    for (auto& e : exec.envText) exec.envp.push_back(e.data());
    exec.envp.push_back(nullptr);
}

// Runs a program (PATH, no shell) and waits; its exit status, -1 when it could not run. Output
// is captured into output when given, else dropped.
int runQuietly(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
               std::string* output = nullptr) {
    ExecVectors exec;
    // Built before the fork, so the child needs no memory allocation between fork and exec, which
    // could hang if another thread held the allocator's lock.
    fillExecVectors(exec, argv, environment, true);
    int fds[2];
    // Both ends close at the exec; the copies made by dup2 do not, so the program keeps just its
    // three standard streams.
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(output ? fds[1] : devnull, 1);
        ::dup2(devnull, 2);
        ::execvpe(exec.args[0], exec.args.data(), exec.envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return -1;
    }
    char buffer[4096];
    // Read to the end before waiting, else a program that writes more than the pipe holds would
    // block and never exit. When output is not wanted, the last write end closes at the exec and
    // the loop ends at once.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (output) output->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal gives -1; one that the exec could not start shows the child's
    // 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The user sway runs as: this one, or when this is root, an ordinary user made for the tests.
Account swayAccount() {
    if (::geteuid() != 0) {
        const passwd* self = ::getpwuid(::geteuid());
        // A user without a password entry goes by the number of its id.
        return Account{::geteuid(), ::getegid(), self ? self->pw_name : std::to_string(::geteuid())};
    }
    if (auto existing = account(kSwayUser)) return *existing;
    // The exit status is not looked at; the lookup that follows decides.
    runQuietly({"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kSwayUser}, {});
    // Another test program may have made it meanwhile.
    if (auto made = account(kSwayUser)) return *made;
    throw SwayUnavailable("sway refuses to run as root, and no ordinary user \"" + std::string(kSwayUser) +
                          "\" can be made here (useradd failed)");
}

// True once the child has ended (reaped now or before).
bool exited(pid_t pid) {
    int status = 0;
    const pid_t answer = ::waitpid(pid, &status, WNOHANG);
    // ECHILD means the child was reaped earlier, so the question may be asked again after a yes.
    return answer == pid || (answer < 0 && errno == ECHILD);
}

}  // namespace

SwaySession::SwaySession(SwayOptions options) {
    const Account sway = swayAccount();
    swayUid_ = sway.uid;
    swayGid_ = sway.gid;
    const passwd* self = ::getpwuid(::geteuid());
    // The name that xhost lets in below, which is the test's user and may differ from sway's.
    const std::string selfName = self ? self->pw_name : "root";

    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zorvex-sway-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make sway's runtime folder");
    runtimeDir_ = pattern;
    // The folder serves as XDG_RUNTIME_DIR, which must belong to its user and be closed to others.
    if (::chown(pattern, swayUid_, swayGid_) != 0 || ::chmod(pattern, 0700) != 0) {
        fs::remove_all(runtimeDir_);
        throw SwayUnavailable("cannot hand the runtime folder to the user sway runs as");
    }

    // XWayland admits only sway's user; the test (root) is let in too. The display's name is
    // sway's to choose: written where the test finds it.
    const fs::path displayFile = runtimeDir_ / "display";
    {
        std::ofstream config(runtimeDir_ / "config");
        config << "xwayland enable\n"
               << "output HEADLESS-1 resolution " << options.width << "x" << options.height << " position 0 0\n"
               << "focus_follows_mouse no\n";
        for (const std::string& line : options.configLines) config << line << "\n";
        // The name is written to a second file and then renamed, so the file the test waits for is
        // complete as soon as it exists.
        config << "exec sh -c 'xhost +si:localuser:" << selfName << " >/dev/null 2>&1; echo \"$DISPLAY\" > "
               << displayFile.string() << ".new && mv " << displayFile.string() << ".new " << displayFile.string()
               << "'\n";
    }
    ::chown((runtimeDir_ / "config").c_str(), swayUid_, swayGid_);

    // Sway gets these variables and nothing of the test's own environment. The headless backend
    // and the pixman renderer let it run without a screen, a graphics card or input devices.
    const std::map<std::string, std::string> swayEnvironment{
        {"HOME", runtimeDir_.string()},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"XDG_RUNTIME_DIR", runtimeDir_.string()},
        {"WLR_BACKENDS", "headless"},
        {"WLR_RENDERER", "pixman"},
        {"WLR_LIBINPUT_NO_DEVICES", "1"},
    };
    // The first child of the session, so its pid becomes the process group that later ones join.
    const pid_t swayPid = spawn({"sway", "-c", (runtimeDir_ / "config").string()}, swayEnvironment,
                                runtimeDir_ / "sway.log", true);
    if (swayPid < 0) {
        stopAll();
        throw std::runtime_error("cannot start sway");
    }

    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(displayFile)) {
        if (exited(swayPid) || std::chrono::steady_clock::now() > deadline) {
            children_.erase(std::remove(children_.begin(), children_.end(), swayPid), children_.end());
            // Read before stopAll, which deletes the folder with the log in it.
            const std::string log = swayLog();
            stopAll();
            // Missing rights are a matter of the machine and not of sway's start, so they get the
            // exception type that tells a test the session is unavailable.
            if (log.find("Permission denied") != std::string::npos ||
                log.find("Operation not permitted") != std::string::npos)
                throw SwayUnavailable("sway cannot run here: " + log);
            throw std::runtime_error("sway did not come up:\n" + log);
        }
        std::this_thread::sleep_for(50ms);
    }
    // echo ended the name with a line feed, which must not get into DISPLAY.
    display_ = readFile(displayFile);
    while (!display_.empty() && (display_.back() == '\n' || display_.back() == ' ')) display_.pop_back();

    std::string swaySocket;
    for (const auto& entry : fs::directory_iterator(runtimeDir_)) {
        const std::string name = entry.path().filename().string();
        // Beside the socket, such as wayland-1, lies wayland-1.lock, which is no display name.
        if (name.starts_with("wayland-") && !name.ends_with(".lock")) waylandDisplay_ = name;
        if (name.starts_with("sway-ipc.")) swaySocket = entry.path().string();
    }
    // What every client of the session gets: start, command, query and exportEnvironment all use
    // this map. The bus address is set even when no portals, and so no bus, are started.
    environment_ = {
        {"DISPLAY", display_},
        {"WAYLAND_DISPLAY", waylandDisplay_},
        {"XDG_RUNTIME_DIR", runtimeDir_.string()},
        {"XDG_SESSION_TYPE", "wayland"},
        {"XDG_CURRENT_DESKTOP", "sway"},
        {"SWAYSOCK", swaySocket},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (runtimeDir_ / "bus").string()},
    };

    // XWayland comes up on the first client; the test's own must get in.
    bool admitted = false;
    for (auto until = std::chrono::steady_clock::now() + 10s; !admitted && std::chrono::steady_clock::now() < until;) {
        // Opening gives null until the server is up and the xhost rule lets this user in, so it is
        // tried again for up to 10 seconds.
        if (Display* d = XOpenDisplay(display_.c_str())) {
            XCloseDisplay(d);
            admitted = true;
        } else {
            std::this_thread::sleep_for(100ms);
        }
    }
    if (!admitted) {
        const std::string log = swayLog();
        stopAll();
        throw std::runtime_error("XWayland on " + display_ + " does not let the test in:\n" + log);
    }
    if (options.portals) startPortals();
}

SwaySession::~SwaySession() { stopAll(); }

void SwaySession::exportEnvironment() const {
    // Replaces values already set, so programs the test starts later, and its own libraries, see
    // this session.
    for (const auto& [key, value] : environment_) ::setenv(key.c_str(), value.c_str(), 1);
}

pid_t SwaySession::spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                         const fs::path& logFile, bool asSwayUser) {
    ExecVectors exec;
    // Sway's own user gets only the variables passed in; other programs get the test's environment
    // as well.
    fillExecVectors(exec, argv, environment, !asSwayUser);
    const bool switchUser = asSwayUser && ::geteuid() == 0;
    const pid_t parent = ::getpid();
    const pid_t group = group_;
    const uid_t uid = swayUid_;
    const gid_t gid = swayGid_;

    // Both parent and child call setpgid, because either may run first and the group must exist
    // before it is signalled or joined. While group_ is unset the child leads a new group, later
    // children join it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, group > 0 ? group : 0);
        // Groups first and the user last: once setuid has given up root, the groups could no
        // longer be changed.
        if (switchUser && (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
        // After the change of user, which clears it: the session dies with the test.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test died before prctl took effect, no signal would ever come; a changed parent
        // shows this.
        if (::getppid() != parent) ::_exit(125);
        const int in = ::open("/dev/null", O_RDONLY);
        // Appending lets several programs, or several starts of one, share a log file.
        const int out = logFile.empty() ? ::open("/dev/null", O_WRONLY)
                                        : ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execvpe(exec.args[0], exec.args.data(), exec.envp.data());
        ::_exit(127);
    }
    if (pid < 0) return -1;
    ::setpgid(pid, group > 0 ? group : pid);
    if (group_ <= 0) group_ = pid;
    children_.push_back(pid);
    return pid;
}

pid_t SwaySession::start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra,
                         const fs::path& logFile) {
    std::map<std::string, std::string> environment = environment_;
    // The caller's extra variables win over the session's.
    for (const auto& [key, value] : extra) environment[key] = value;
    return spawn(argv, environment, logFile, false);
}

void SwaySession::startPortals() {
    // The session bus first (the portals' services are found on it), then PipeWire (the wlroots
    // portal quits without it), the compositor's portal, the permission dialogs', and the portal
    // that programs ask.
    const fs::path bus = runtimeDir_ / "bus";
    start({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus.string()}, {},
          runtimeDir_ / "dbus.log");
    // The programs below connect to the bus as they start, so its socket must exist first. After 5
    // seconds they are started all the same.
    for (auto until = std::chrono::steady_clock::now() + 5s; !fs::exists(bus) && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(20ms);
    start({"pipewire"}, {}, runtimeDir_ / "pipewire.log");
    start({"wireplumber"}, {}, runtimeDir_ / "wireplumber.log");
    start({"/usr/libexec/xdg-desktop-portal-wlr"}, {}, runtimeDir_ / "portal-wlr.log");
    start({"/usr/libexec/xdg-desktop-portal-gtk"}, {}, runtimeDir_ / "portal-gtk.log");
    start({"/usr/libexec/xdg-desktop-portal"}, {}, runtimeDir_ / "portal.log");
    // Up once the portal holds its name on the bus.
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
        std::string answer;
        // NameHasOwner prints "boolean true" once the name is taken. When 10 seconds pass without
        // that, the function returns with no error, and a test finds out when it calls the portal.
        runQuietly({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.portal.Desktop"},
                   environment_, &answer);
        if (answer.find("boolean true") != std::string::npos) return;
        std::this_thread::sleep_for(100ms);
    }
}

int SwaySession::command(const std::string& swayCommand) const {
    // The "--" keeps a command that begins with a dash from being read as an option of swaymsg.
    return runQuietly({"swaymsg", "--", swayCommand}, environment_);
}

std::string SwaySession::query(const std::string& type) const {
    std::string answer;
    // With -r swaymsg prints raw JSON. The exit status is dropped, so a failed call may give an
    // empty answer.
    runQuietly({"swaymsg", "-r", "-t", type}, environment_, &answer);
    return answer;
}

std::string SwaySession::swayLog() const { return readFile(runtimeDir_ / "sway.log"); }

void SwaySession::stopAll() {
    // A negative pid addresses the whole group, which reaches the children's own children too.
    if (group_ > 0) ::kill(-group_, SIGTERM);
    // One deadline for all children together: after 5 seconds those still running are killed in
    // turn without a further wait.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (pid_t pid : children_) {
        while (!exited(pid)) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
    }
    // What the bus started for itself is in the group too.
    if (group_ > 0) ::kill(-group_, SIGKILL);
    children_.clear();
    // A second call then sends no signals, which could otherwise hit a group that has since been
    // given the same number.
    group_ = -1;
    std::error_code ignored;
    // Runs in the destructor, so errors go into a code instead of an exception.
    if (!runtimeDir_.empty()) fs::remove_all(runtimeDir_, ignored);
    removeStaleDisplayFiles();
}

// An XWayland ended by SIGKILL leaves its display's lock and socket behind; an X server started
// later by another test would then take a display number that is half in use.
void SwaySession::removeStaleDisplayFiles() const {
    // Empty when sway never named a display; then there is nothing to clear.
    if (display_.size() < 2 || display_[0] != ':') return;
    // Takes the digits between the colon and a dot, if there is one: ":1.0" has its dot at 2 and
    // gives 1 character, "1"; ":12" gives "12".
    const std::string number = display_.substr(1, display_.find('.') == std::string::npos ? std::string::npos
                                                                                          : display_.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
    const fs::path lock = "/tmp/.X" + number + "-lock";
    // The lock file holds the server's pid as text padded with spaces. A missing file gives an
    // empty string and so the pid 0.
    std::string owner = readFile(lock);
    owner.erase(0, owner.find_first_not_of(' '));
    const pid_t pid = static_cast<pid_t>(std::atol(owner.c_str()));
    // The server, killed with its group, may still be waiting to be reaped.
    const auto gone = [pid] { return ::kill(pid, 0) != 0 && errno == ESRCH; };
    // The test for a positive pid comes first because kill with 0 would ask about the test's own
    // process group.
    for (auto until = std::chrono::steady_clock::now() + 2s; pid > 0 && !gone() && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(20ms);
    // When the pid still exists after 2 seconds the files stay, since the display may be in use by
    // a live server.
    if (pid <= 0 || gone()) {
        std::error_code ignored;
        fs::remove(lock, ignored);
        fs::remove("/tmp/.X11-unix/X" + number, ignored);
    }
}

}  // namespace testsupport
