#pragma once
// What the page's processes hold in memory, read from /proc: the renderer of the page and the
// other renderers Chromium's zygote has forked beside it (frames of other sites, the next
// load's page). A page that builds a document without end grows them by hundreds of megabytes a
// second; the engine reads this often while a page loads and ends a page that takes too much.
#include <cstddef>
#include <set>
#include <sys/types.h>

namespace platform::page {

// The resident bytes of a process; 0 when it is gone or unreadable.
std::size_t residentBytesOf(pid_t pid);

// The resident bytes of the renderer and of its sibling renderers (the zygote's children) but
// those left out, or of the renderer alone when the kernel does not list a process's children.
std::size_t pageProcessesResidentBytes(pid_t renderer, const std::set<pid_t>& leftOut = {});

}  // namespace platform::page
