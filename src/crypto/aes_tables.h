// The AES lookup tables, computed at compile time from the arithmetic of
// GF(2^8), so that no hand-copied constant can be wrong.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

// Multiplication by x (that is, by 02) modulo the AES polynomial x^8+x^4+x^3+x+1.
constexpr std::uint8_t GfTimesX(std::uint8_t a) {
  return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1b : 0));
}

constexpr std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  for (; b != 0; b = static_cast<std::uint8_t>(b >> 1)) {
    if ((b & 1) != 0) product = static_cast<std::uint8_t>(product ^ a);
    a = GfTimesX(a);
  }
  return product;
}

// A 32-bit word from four bytes, the first in the most significant position.
constexpr std::uint32_t PackWord(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                 std::uint8_t b3) {
  return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) |
         std::uint32_t{b3};
}

struct AesTables {
  std::array<std::uint8_t, 256> sbox;
  std::array<std::uint8_t, 256> inverseSbox;
  // encrypt[0][x] is the column MixColumns makes of S(x) in row 0:
  // (02·S(x), S(x), S(x), 03·S(x)); encrypt[i] is that word rotated right by
  // 8·i bits, for the byte arriving from row i.
  std::array<std::array<std::uint32_t, 256>, 4> encrypt;
  // decrypt[0][x] is (0e·Si(x), 09·Si(x), 0d·Si(x), 0b·Si(x)) for
  // InvMixColumns; decrypt[i] is rotated like encrypt[i].
  std::array<std::array<std::uint32_t, 256>, 4> decrypt;
};

extern const AesTables kAesTables;

}  // namespace orvane
