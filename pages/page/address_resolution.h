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

// Whether address is a data: address (the scheme in any letter case).
bool isDataAddress(std::string_view address);

// The bytes a data: address carries, as a browser reads them: percent-decoded, then base64-decoded
// when the media type ends in ";base64" (spaces ignored, padding optional); the fragment is no
// part of them. Nothing for an address without a comma or with broken base64.
std::optional<std::string> dataAddressBytes(std::string_view address);

}  // namespace platform::page
