// Whether a file's first bytes are those of a shell link (.lnk).
#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

// The bytes a shell link starts with: its header size 0x4C (four bytes, low
// byte first) and the link class id 00021401-0000-0000-C000-000000000046.
inline constexpr std::size_t kShellLinkHeaderPrefix = 20;

// True when bytes start with that prefix; a shorter text is no link.
bool IsShellLinkHeader(std::string_view bytes);

}  // namespace orvane
