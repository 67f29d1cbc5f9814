/*
 * Replaces a file's content in fixed steps: create a temporary file, write it, set its
 * permissions, close it, rename it over the old name. A step that fails after the creation unlinks
 * the temporary file and reports the system's error text.
 */
#include "console/board/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace console {
namespace {

bool fail(std::string* why, const std::string& what, int error) {
    if (why) *why = what + ": " + std::strerror(error);
    return false;
}

// The permissions a new file gets from the process's umask.
mode_t newFileMode() {
    // The mask can be read only by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why) {
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating NUL
    int fd = ::mkstemp(name.data());
    if (fd < 0) return fail(why, "cannot create a file beside " + path, errno);
    const std::string temporary(name.data());
    auto abandon = [&](const std::string& what) {
        // Saved first, because close and unlink may overwrite errno.
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(why, what, error);
    };
    std::size_t written = 0;
    // write may take only part of the bytes, so each turn goes on from written. With no bytes the
    // loop is skipped and the file becomes empty.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon("cannot write " + temporary);
        written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file as 0600, so the usual mode is set before the rename shows it under
    // path.
    if (::fchmod(fd, newFileMode()) != 0) return abandon("cannot set the permissions of " + temporary);
    // A late write error can surface here. abandon is not used, because it would close fd a second
    // time.
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return fail(why, "cannot write " + temporary, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return fail(why, "cannot replace " + path, error);
    }
    return true;
}

}  // namespace console
