/*
 * Supplies the processes and X11 queries that the desktop tests stand on. ProgramFolder builds a
 * throwaway folder of programs, and RunningProgram starts one of them and owns its pid until it
 * has been collected. The window functions ask the X server directly through the platform layer's
 * connection, so that connection must be open before they are called. They hold an error trap
 * while querying windows of other processes, which can vanish at any moment.
 */
#include "tests/console/x11/desktop_programs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/tied_child.h"
#include "tests/support/xvfb_display.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "x11/x11_connection.h"


namespace consolex11 {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ProgramFolder::ProgramFolder() {
    // The pid keeps test processes running side by side apart; the removal below clears what an
    // earlier process with the same pid may have left.
    path_ = fs::temp_directory_path() / ("console_programs_" + std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
    for (const char* file : {"zorvex", "Pictaro", "Vendra.so", "libplatform.so"})
        fs::copy_file(fs::path(ZORVEX_BIN_DIR) / file, path_ / file, fs::copy_options::overwrite_existing);
    // The screen-automation component and its data, where the build made them.
    const fs::path bin(ZORVEX_BIN_DIR);
    // This component is optional here, whereas a missing file from the list above makes copy_file
    // throw.
    if (fs::exists(bin / "KEplugin.so"))
        fs::copy_file(bin / "KEplugin.so", path_ / "KEplugin.so", fs::copy_options::overwrite_existing);
    if (fs::is_directory(bin / "KEdata"))
        fs::copy(bin / "KEdata", path_ / "KEdata", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(path_ / "config");
}

ProgramFolder::~ProgramFolder() { fs::remove_all(path_); }

RunningProgram::RunningProgram(const fs::path& program, const fs::path& folder,
                               const std::map<std::string, std::string>& environment,
                               const fs::path& errorsFile) {
    testsupport::TiedChild child;
    child.argv = {program.string()};
    child.environment = testsupport::environmentWith({environment.begin(), environment.end()});
    child.folder = folder.string();
    child.deathSignal = SIGKILL;
    // Without an errors file the descriptor stays -1. O_TRUNC makes each start begin with an empty
    // file.
    const int errors = errorsFile.empty() ? -1 : ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    child.errors = errors;
    pid_ = testsupport::startTiedChild(child);
    // Only this process's copy is closed, and only after the start, since the child needs the
    // descriptor while it is being set up.
    if (errors >= 0) ::close(errors);
}

// SIGKILL cannot be ignored, so the blocking wait ends, and it leaves no zombie. Nothing happens
// if waitExit has already collected the process.
RunningProgram::~RunningProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void RunningProgram::kill(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

std::optional<int> RunningProgram::waitExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return std::nullopt;
    auto status = waitOrphan(pid_, limit);
    // Once collected, the pid may be reused by the system, so it is forgotten here and neither
    // kill nor the destructor can signal a stranger.
    if (status) pid_ = -1;
    return status;
}

void becomeSubreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

// Polls without blocking, and at least once even with a zero limit. An exit with code 3 returns 3;
// death by SIGKILL returns 128 + 9 = 137, as a shell reports it. Nothing is returned on timeout or
// when the pid is not a child of this process.
std::optional<int> waitOrphan(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) return std::nullopt;  // not ours to wait for
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

bool processRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The program name stands in parentheses and may itself contain ")", so the last one is
    // sought. In "12 (a) b) S 1" the state is the "S" two characters after it. A process that is
    // gone gives an empty text and counts as not running, as does a zombie.
    auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// A failed assertion returns from this function only; the calling test is marked as failed but
// carries on.
void xdotool(std::initializer_list<std::string> args) { ASSERT_EQ(testsupport::runProgram("xdotool", args), 0); }

// The clock is checked first, so a zero limit returns 0 without calling find.
WindowHandle waitForWindow(const std::function<WindowHandle()>& find, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (WindowHandle w = find()) return w;
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

namespace {

std::vector<Window> childrenOf(Window window) {
    Display* d = platform::x11::display();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    // A window can be destroyed between being listed and being queried. Without the trap, Xlib's
    // default error handler would end the test process.
    platform::x11::ErrorTrap trap;
    if (XQueryTree(d, window, &root, &parent, &children, &count) && children) list.assign(children, children + count);
    if (children) XFree(children);
    return list;
}

std::string classOf(Window window) {
    platform::x11::ErrorTrap trap;
    XClassHint hint{nullptr, nullptr};
    std::string name;
    if (XGetClassHint(platform::x11::display(), window, &hint) && hint.res_class) name = hint.res_class;
    // Xlib allocates both strings, so each is freed even though only the class is used.
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
}

}  // namespace

// Searches depth first: a child is checked, then everything below it, then its next sibling. The
// starting window itself is not compared.
WindowHandle findDescendant(WindowHandle window, const std::string& className) {
    for (Window child : childrenOf(window)) {
        if (classOf(child) == className) return static_cast<WindowHandle>(child);
        if (WindowHandle deeper = findDescendant(static_cast<WindowHandle>(child), className)) return deeper;
    }
    return 0;
}

Placement placementOf(WindowHandle window) {
    Display* d = platform::x11::display();
    platform::x11::ErrorTrap trap;
    Placement p;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window, &a)) return p;
    // These coordinates are relative to the parent; the position on the screen is worked out
    // further down.
    p.x = a.x;
    p.y = a.y;
    p.width = a.width;
    p.height = a.height;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // A parent of 0 means the window sits directly on the root, so an embedded or framed window
    // shows a non-zero one.
    if (XQueryTree(d, window, &root, &parent, &children, &count)) p.parent = parent == root ? 0 : parent;
    if (children) XFree(children);
    Window child = 0;
    // Translates the window's own (0, 0) to root coordinates, which holds at any depth of nesting.
    XTranslateCoordinates(d, window, root, 0, 0, &p.screenX, &p.screenY, &child);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of 0 fetches no content: only the type matters, and it stays None when the property
    // does not exist.
    XGetWindowProperty(d, window, XInternAtom(d, "WM_STATE", False), 0, 0, False, AnyPropertyType, &type, &format,
                       &items, &after, &data);
    if (data) XFree(data);
    p.hasWmState = type != None;
    return p;
}

WindowHandle clientAreaOf(WindowHandle drawingTool) {
    for (Window child : childrenOf(drawingTool)) {
        XWindowAttributes a{};
        platform::x11::ErrorTrap trap;
        // Picks the first child taller than 400 pixels, which passes over low ones such as bars.
        if (XGetWindowAttributes(platform::x11::display(), child, &a) && a.height > 400)
            return static_cast<WindowHandle>(child);
    }
    return 0;
}

WindowHandle makeForeignTForm1(int x, int y) {
    Display* d = platform::x11::display();
    Window w = XCreateSimpleWindow(d, platform::x11::root(), x, y, 300, 200, 0, 0, 0xFFFFFF);
    std::string instance = "foreign", klass = "TForm1";
    XClassHint hint{instance.data(), klass.data()};
    XSetClassHint(d, w, &hint);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so an int would
    // be read past its end.
    long pid = ::getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    // Class and pid are set before mapping, so whoever notices the window appear can already read
    // them.
    XMapWindow(d, w);
    XSync(d, False);
    return static_cast<WindowHandle>(w);
}

}  // namespace consolex11
