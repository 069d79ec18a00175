// Base64 in the RFC 4648 standard alphabet with "=" padding, as the web
// service and the campaign documents write it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One line: never a line break, whatever the length.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Forgiving of how the text was carried: space, tab, CR and LF are skipped
// anywhere, and the final "=" padding may be left out. Anything else that is
// not canonical Base64 (a character outside the alphabet, padding before the
// end or more of it than the last group needs, a last group of one
// character) gives an empty result, as does empty text.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

// Groups of exactly four characters and nothing else: the length must be a
// non-zero multiple of 4. A group ending in "==" gives one byte, one ending in
// a single "=" gives two, any other group three. Any character outside the
// alphabet or "=" placed otherwise gives an empty result.
std::vector<std::uint8_t> Base64DecodeStrict(std::string_view text);

}  // namespace orvane
