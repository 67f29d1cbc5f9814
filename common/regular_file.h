#pragma once
// Reading a file that a player or another program may have put in our way: a FIFO would hold
// the reading thread in open() for good, a device or a link to /dev/zero would never end, and a
// huge (or sparse) file would be read whole before its content is refused. So the file is opened
// without waiting, must be a regular file (links are followed: a linked settings file is the
// player's choice), and is refused by its size before a byte is read; what it holds is read up to
// the size it had when opened, never more.
#include <cstdint>
#include <span>
#include <string>

namespace common {

struct RegularFileRead {
    enum class Failure {
        None,
        Missing,     // no such file (or a folder on its path is missing)
        NotRegular,  // a FIFO, a device, a socket or a folder
        TooLarge,    // larger than the reader's cap
        Unreadable,  // anything else: no permission, an input error
    };
    std::string bytes;           // the content when read
    Failure failure = Failure::None;
    std::string why;             // what went wrong, for a message ("" when read)

    bool ok() const { return failure == Failure::None; }
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    }
};

// The whole content of the regular file at path, at most maxBytes of it: a larger file is
// refused without being read.
RegularFileRead readRegularFile(const std::string& path, std::uint64_t maxBytes);

// The caps of the kinds of file read this way.
inline constexpr std::uint64_t kMaxSettingsFileBytes = 1 << 20;  // the settings: 1 MiB
inline constexpr std::uint64_t kMaxTextFileBytes = 1 << 20;      // notes, lists of characters: 1 MiB

}  // namespace common
