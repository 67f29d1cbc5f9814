/*
 * Finds helper processes by scanning /proc, matching first the command line and then the DISPLAY
 * entry in the environment. The renderers are derived from that scan's parent links. Processes can
 * end between two reads; their files then read as empty and they drop out.
 */
#include "tests/support/web_engine_processes.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {
namespace {

std::string readProc(pid_t pid, const char* what) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + what);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
}

}  // namespace

std::map<pid_t, pid_t> webEngineHelpers() {
    const char* shown = std::getenv("DISPLAY");
    const std::string display = std::string("DISPLAY=") + (shown ? shown : "");
    std::map<pid_t, pid_t> helpers;
    DIR* proc = opendir("/proc");
    if (!proc) return helpers;
    while (dirent* entry = readdir(proc)) {
        // Names that are not numbers, such as "self", become 0 and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (readProc(pid, "cmdline").find("QtWebEngineProcess") == std::string::npos) continue;
        const std::string environment = readProc(pid, "environ");
        bool ours = false;
        std::size_t at = 0;
        // Entries end in a NUL and are compared whole, so "DISPLAY=:1" does not match
        // "DISPLAY=:10".
        for (std::size_t end; !ours && (end = environment.find('\0', at)) != std::string::npos; at = end + 1)
            ours = environment.compare(at, end - at, display) == 0;
        if (!ours) continue;
        const std::string stat = readProc(pid, "stat");
        // The name in parentheses may itself hold spaces or parentheses, so the fields are counted
        // from the last one: "42 (a b) S 7" gives state S and parent 7.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size()) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (state != 'Z') helpers[pid] = parent;
    }
    closedir(proc);
    return helpers;
}

std::vector<pid_t> webEngineRenderers() {
    const std::map<pid_t, pid_t> helpers = webEngineHelpers();
    std::vector<pid_t> renderers;
    for (const auto& [pid, parent] : helpers)
        if (helpers.count(parent)) renderers.push_back(pid);
    return renderers;
}

long long residentBytes(pid_t pid) {
    std::istringstream status(readProc(pid, "status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    return 0;
}

}  // namespace testsupport
