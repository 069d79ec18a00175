// Bytes written as hexadecimal or text in test tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

// Reads pairs of digits in either case, high nibble first. A trailing odd digit is ignored, so
// "abc" gives the single byte 0xAB.
inline std::vector<std::uint8_t> Unhex(std::string_view hex) {
  auto nibble = [](char c) {
    return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  };
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>((nibble(hex[i]) << 4) | nibble(hex[i + 1])));
  }
  return bytes;
}

inline std::vector<std::uint8_t> BytesOf(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Works with any container of byte-sized values, such as a vector or a span, copying each element
// as one char.
template <typename Bytes>
std::string TextOf(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace orvane::test
