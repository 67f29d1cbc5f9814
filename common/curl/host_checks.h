#pragma once
// What a setting may put into an address that libcurl is given: nothing that makes the address
// another (a user part, a query, blanks, another scheme). The mailbox and the notice file take
// different parts from their settings, so there are two checks.
#include <string_view>

namespace common::curl {

// A host name, an IPv4 address or a bracketed IPv6 address, and nothing else (no port, no
// folder); at most 253 characters. The mailbox's host, whose port is a setting of its own.
bool isBareHost(std::string_view host);

// A host with an optional port and an optional folder below it (letters, digits and
// . - : / _ ~ [ ]), not starting with '/'; at most 512 characters. The notice file's host.
bool isHostWithFolder(std::string_view host);

}  // namespace common::curl
