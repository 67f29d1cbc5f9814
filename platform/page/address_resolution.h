#pragma once
// Page addresses resolved the way a browser resolves them: relative, protocol-relative and
// rooted references against a base address; http and https serialized in the browser's form
// (lower-case scheme and host, default port dropped, dot segments removed, unsafe bytes
// percent-encoded). Other schemes (data:, javascript:, ...) are kept as written.
#include <optional>
#include <string>
#include <string_view>

namespace platform::page {

// The absolute address of reference against base; nothing when it cannot be resolved (a broken
// host or port, or a relative reference against a base that is not http/https).
std::optional<std::string> resolveAddress(std::string_view base, std::string_view reference);

// Whether address is an absolute http or https address (after normalization).
bool isWebAddress(std::string_view address);

}  // namespace platform::page
