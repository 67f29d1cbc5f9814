/*
 * Opens the path once and takes type, size and content from that one descriptor, so that a path
 * swapped meanwhile cannot slip in a file that was not checked. The checks run in the order open,
 * type, size, read; the first to fail returns its reason with no bytes. The descriptor is closed
 * on every way out.
 */
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace common {
namespace {

RegularFileRead failed(RegularFileRead::Failure failure, std::string why) {
    RegularFileRead read;
    read.failure = failure;
    read.why = std::move(why);
    return read;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Not copyable: two owners would close the same number twice, the second time perhaps a file
// another thread had just opened.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

RegularFileRead readRegularFile(const std::string& path, std::uint64_t maxBytes) {
    using Failure = RegularFileRead::Failure;
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // Kept at once, since building the message may change errno.
        const int error = errno;
        return failed(error == ENOENT || error == ENOTDIR ? Failure::Missing : Failure::Unreadable,
                      path + ": " + std::strerror(error));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return failed(Failure::Unreadable, path + ": " + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return failed(Failure::NotRegular, path + ": " + kindOf(status.st_mode));
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // A file of exactly maxBytes passes. The check also bounds the memory resize() takes below.
    if (size > maxBytes)
        return failed(Failure::TooLarge, path + ": " + std::to_string(size) + " bytes, more than the " +
                                             std::to_string(maxBytes) + " such a file may have");
    // A regular file never blocks; the flag is cleared all the same so that the reads are plain.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

    RegularFileRead read;
    read.bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // One read may give less than asked: of 10 bytes, 6 and then 4. A size of 0 skips the loop and
    // is a success with no bytes.
    while (got < read.bytes.size()) {
        const ssize_t n = ::read(file.get(), read.bytes.data() + got, read.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(Failure::Unreadable, path + ": " + std::strerror(errno));
        if (n == 0) break;  // cut shorter meanwhile: what there was
        got += static_cast<std::size_t>(n);
    }
    // Drops the zeros resize() put past the last byte read: a file cut from 10 bytes to 6 gives 6.
    read.bytes.resize(got);
    return read;
}

}  // namespace common
