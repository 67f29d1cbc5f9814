#pragma once
// A headless sway with XWayland for one test program, as a player's Wayland desktop: sway runs
// as an ordinary user (it refuses root: a test run as root makes a user of its own for it), with
// a session bus, PipeWire and the desktop portals (screenshot service) of its own, all in one
// process group that ends with the fixture or, should the test die, with the test.
//
// Use it from a suite's SetUpTestSuite; exportEnvironment() then points this process (and the
// programs it starts) at the session: DISPLAY is XWayland's, WAYLAND_DISPLAY the compositor's.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/non_copyable.h"

namespace testsupport {

// This machine cannot run sway at all (no ordinary user can be made or become, or the system
// forbids what sway needs): the test skips with what() as the reason.
class SwayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SwayOptions {
    int width = 1920;
    int height = 1080;
    // Extra lines for sway's configuration (window rules, e.g. "for_window [class=\"X\"] floating enable").
    std::vector<std::string> configLines;
    // The session bus, PipeWire and the portals (the screenshot service).
    bool portals = true;
};

class SwaySession : common::NonCopyable {
public:
    // Starts everything and waits until XWayland accepts clients. Throws SwayUnavailable (see
    // above) or std::runtime_error when sway does not come up (with its log).
    explicit SwaySession(SwayOptions options = {});
    ~SwaySession();

    const std::string& display() const { return display_; }                  // ":N", XWayland
    const std::string& waylandDisplay() const { return waylandDisplay_; }    // socket name in runtimeDir
    const std::filesystem::path& runtimeDir() const { return runtimeDir_; }
    // What a client of the session needs: DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR,
    // XDG_SESSION_TYPE, XDG_CURRENT_DESKTOP, SWAYSOCK and DBUS_SESSION_BUS_ADDRESS.
    const std::map<std::string, std::string>& environment() const { return environment_; }
    // Sets environment() in this process.
    void exportEnvironment() const;

    // Runs a sway command (swaymsg); its exit status.
    int command(const std::string& swayCommand) const;
    // Sway's answer to a query ("get_tree", "get_outputs"), as JSON text.
    std::string query(const std::string& type) const;

    // Starts a program of the session (PATH, no shell) in the fixture's group, with
    // environment() and extra; it ends with the fixture. Output goes to logFile when given.
    pid_t start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra = {},
                const std::filesystem::path& logFile = {});

    // sway's log so far, for failure messages.
    std::string swayLog() const;

private:
    pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                const std::filesystem::path& logFile, bool asSwayUser);
    void startPortals();
    void stopAll();
    void removeStaleDisplayFiles() const;

    std::filesystem::path runtimeDir_;
    std::string display_, waylandDisplay_;
    std::map<std::string, std::string> environment_;
    uid_t swayUid_ = 0;
    gid_t swayGid_ = 0;
    pid_t group_ = -1;
    std::vector<pid_t> children_;
};

}  // namespace testsupport
