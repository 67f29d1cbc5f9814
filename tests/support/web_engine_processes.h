#pragma once
// The Chromium helper processes of this program. They leave the process tree (the zygote is
// started apart), but carry the program's display, and every test program or benchmark has an
// Xvfb of its own.
#include <sys/types.h>

#include <map>
#include <vector>

namespace testsupport {

// Every helper of this program, with its parent process.
std::map<pid_t, pid_t> webEngineHelpers();

// The renderers among them: the helpers forked by another helper (the zygote).
std::vector<pid_t> webEngineRenderers();

// The resident memory of a process in bytes (0 when it is gone).
long long residentBytes(pid_t pid);

}  // namespace testsupport
