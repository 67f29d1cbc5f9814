#pragma once
// Which browser program 生成字库 runs: a program of the Chromium family that the system
// installed, found in the usual install folders or in PATH and safe to run for the player, never
// one that a window names. Any program on the desktop may set a window's process id, so the game
// window's process only chooses among those, and only when it is the player's own.
//
// Thread rule: browserOfWindow: the window thread (it asks the desktop about the window). The
// rest touches no window: any thread.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace console::question_reading {

// Where Chromium and Google Chrome are installed, searched in this order before PATH: the
// programs themselves first, then the folders of their start scripts.
inline constexpr std::string_view kBrowserFolders[] = {"/usr/lib/chromium", "/usr/lib/chromium-browser",
                                                       "/opt/google/chrome", "/usr/bin", "/usr/local/bin"};
// Their program files' names, tried in this order in each folder.
inline constexpr std::string_view kBrowserNames[] = {"chromium", "chromium-browser", "chrome", "google-chrome-stable",
                                                     "google-chrome"};

// The program file, after links, when it may be run for the player: a regular file that can be
// run, owned by root or by the user the console runs as and writable by nobody else (no write
// for its group or others), in folders, every one up to /, that are alike. Else nothing, and
// *why (when given) says why in plain English.
std::optional<std::filesystem::path> trustedProgram(const std::filesystem::path& program, std::string* why = nullptr);

// The browser programs found in the folders.
struct InstalledBrowsers {
    std::vector<std::string> programs;  // trusted, after links, each file once, in search order
    std::vector<std::string> refused;   // a file of a browser's name not trusted: "path: why"
};

// Each folder tried with each of kBrowserNames, in order.
InstalledBrowsers findInstalledBrowsers(const std::vector<std::filesystem::path>& folders);

// kBrowserFolders, then the absolute folders of PATH.
std::vector<std::filesystem::path> browserSearchFolders();

// What the game window's process tells of its browser.
struct WindowsBrowser {
    bool known = false;   // the process runs as the player's own user and its program was read
    std::string program;  // then the program file it runs
};

// Asked of the window or else of the nearest parent that names its process (a game's page is
// often a child of the browser's window). Another user's process tells nothing.
WindowsBrowser browserOfWindow(platform::WindowHandle window);

// The window's own browser when it is one of the installed ones, else the first of them; ""
// when none is installed.
std::string chooseBrowser(const std::vector<std::string>& installed, const WindowsBrowser& windows);

}  // namespace console::question_reading
