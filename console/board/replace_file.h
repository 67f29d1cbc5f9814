#pragma once
// Writes a file so that a reader sees either the old content or the whole new one, never a
// half-written file: the bytes go to a temporary file in the same folder, which then replaces
// the old file by rename.
#include <cstdint>
#include <span>
#include <string>

namespace console {

// False (with the reason in *why when given) when the file cannot be written; the old file is
// then left as it was and no temporary file stays behind.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why = nullptr);

}  // namespace console
