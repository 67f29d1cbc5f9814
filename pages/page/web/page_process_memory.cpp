/*
 * Adds up the resident memory of a renderer and its siblings from Linux's /proc: up to the
 * renderer's parent, down to that parent's children, then a sum over them. A process can vanish
 * between two reads, so a failed read gives an empty text, an empty set or 0 instead of an error.
 */
#include "page/web/page_process_memory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

namespace platform::page {
namespace {

// A small /proc file read whole; empty when it cannot be read.
std::string readSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    // The end shows when read returns 0, and the text stops growing once it has reached 1 MiB.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 20);) text.append(buffer, n);
    ::close(fd);
    return text;
}

pid_t parentOf(pid_t pid) {
    const std::string stat = readSmallFile("/proc/" + std::to_string(pid) + "/stat");
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const std::size_t close = stat.rfind(')');
    // In "42 (a) b) S 7" the last parenthesis closes the name, and 4 characters on stands the
    // parent, 7; a result of 0 means unknown.
    if (close == std::string::npos || close + 4 >= stat.size()) return 0;
    return static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, nullptr, 10));
}

// The children of every thread of pid.
std::set<pid_t> childrenOf(pid_t pid) {
    std::set<pid_t> children;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return children;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string list = readSmallFile(tasks + "/" + entry->d_name + "/children");
        const char* at = list.c_str();
        for (char* end; *at; at = end) {
            const long child = std::strtol(at, &end, 10);
            if (end == at) break;
            if (child > 0) children.insert(static_cast<pid_t>(child));
        }
    }
    ::closedir(dir);
    return children;
}

}  // namespace

std::size_t residentBytesOf(pid_t pid) {
    if (pid <= 0) return 0;
    // statm: size, resident, ... in pages.
    const std::string statm = readSmallFile("/proc/" + std::to_string(pid) + "/statm");
    const char* at = statm.c_str();
    char* end = nullptr;
    std::strtoull(at, &end, 10);
    if (end == at) return 0;
    // With "5000 1200" and pages of 4096 bytes this reads 1200, which makes 4915200 bytes.
    const unsigned long long pages = std::strtoull(end, nullptr, 10);
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::size_t pageProcessesResidentBytes(pid_t renderer, const std::set<pid_t>& leftOut) {
    if (renderer <= 0) return 0;
    const pid_t zygote = parentOf(renderer);
    // Parent 0 is a failed read, 1 is the system's first process, and this program is no zygote:
    // in these cases the renderer is counted alone.
    std::set<pid_t> renderers = zygote > 1 && zygote != ::getpid() ? childrenOf(zygote) : std::set<pid_t>{};
    for (pid_t pid : leftOut) renderers.erase(pid);
    // Put in last, so that the page's own renderer counts even when leftOut names it.
    renderers.insert(renderer);
    std::size_t bytes = 0;
    for (pid_t pid : renderers) bytes += residentBytesOf(pid);
    return bytes;
}

}  // namespace platform::page
