#pragma once
// Writes a file so that a reader sees either the old content or the whole new one, never a
// half-written file: the bytes go to a new file in the same folder, which then replaces the old
// file by rename. The new file has its permissions from its first byte on, and it has no name
// until it is whole wherever the file system allows it, so that even a process killed in the
// middle of the write leaves nothing behind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace common {

// Who may read the file.
enum class FileAccess {
    OwnerOnly,  // the owner alone (0600): the settings, anything that may hold a secret
    Shared,     // what the process's umask allows (0666 minus the umask): pictures
};

// False (with the reason in *why when given) when the file cannot be written; the old file is
// then left as it was and no temporary file stays behind.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, FileAccess access,
                 std::string* why = nullptr);
bool replaceFile(const std::string& path, std::string_view text, FileAccess access, std::string* why = nullptr);

}  // namespace common
