#include "common/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace common {
namespace {

bool fail(std::string* why, const std::string& what, int error) {
    if (why) *why = what + ": " + std::strerror(error);
    return false;
}

// The mode handed to open(): the kernel takes the umask off, so that no thread ever changes the
// process's umask for a moment.
mode_t creationMode(FileAccess access) { return access == FileAccess::OwnerOnly ? 0600 : 0666; }

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// path + "." + six letters or digits, different at each call.
std::string temporaryName(const std::string& path) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string name = path + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Puts the temporary file in the place of path; the temporary file is gone either way.
bool renameOver(const std::string& temporary, const std::string& path, std::string* why) {
    if (::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail(why, "cannot replace " + path, error);
}

enum class Outcome { Done, Failed, Unsupported };

// The bytes go into a file without a name, which gets one only once it is whole and closed only
// after: a failure (or the process's end) in between leaves nothing.
Outcome replaceThroughUnnamedFile(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                                  std::string* why) {
    const int fd = ::open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        // File systems without unnamed files answer so; anything else is the folder's fault and
        // the named way would fail alike.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Outcome::Unsupported;
        fail(why, "cannot create a file beside " + path, errno);
        return Outcome::Failed;
    }
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        fail(why, "cannot write a file beside " + path, error);
        return Outcome::Failed;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryName(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno != EEXIST || attempt == 100) {
            const int error = errno;
            ::close(fd);
            if (error == ENOENT || error == EXDEV || error == EPERM || error == EOPNOTSUPP)
                return Outcome::Unsupported;  // no /proc, or links not allowed here
            fail(why, "cannot name a file beside " + path, error);
            return Outcome::Failed;
        }
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(why, "cannot write " + temporary, error);
        return Outcome::Failed;
    }
    return renameOver(temporary, path, why) ? Outcome::Done : Outcome::Failed;
}

// Where files cannot be made without a name: a named temporary file, removed on every failure.
bool replaceThroughNamedFile(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                             std::string* why) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = temporaryName(path);
        fd = ::open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            return fail(why, "cannot create a file beside " + path, errno);
    }
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(why, "cannot write " + temporary, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail(why, "cannot write " + temporary, error);
    }
    return renameOver(temporary, path, why);
}

}  // namespace

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, FileAccess access, std::string* why) {
    const mode_t mode = creationMode(access);
    switch (replaceThroughUnnamedFile(path, bytes, mode, why)) {
        case Outcome::Done: return true;
        case Outcome::Failed: return false;
        case Outcome::Unsupported: break;
    }
    return replaceThroughNamedFile(path, bytes, mode, why);
}

bool replaceFile(const std::string& path, std::string_view text, FileAccess access, std::string* why) {
    return replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), access, why);
}

}  // namespace common
