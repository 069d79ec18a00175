/*
 * Builds kAesTables at compile time from GF(2^8) arithmetic alone. Each byte's S-box value is its
 * inverse passed through the affine map, and the inverse S-box is filled by storing x at index
 * S(x). The rotated MixColumns and InvMixColumns columns for both directions are then derived from
 * those two boxes.
 */
#include "crypto/aes_tables.h"

#include <bit>

namespace orvane {
namespace {

// a^254, which is a's multiplicative inverse (and 0 for 0).
constexpr std::uint8_t GfInverse(std::uint8_t a) {
  std::uint8_t result = 1;
  std::uint8_t power = a;
  // Square-and-multiply over the bits of 254 from the lowest: result gathers a^(2^k) for each set
  // bit k. For a = 0 the first set bit multiplies result by 0, so 0 comes out.
  for (unsigned exponent = 254; exponent != 0; exponent >>= 1) {
    if ((exponent & 1) != 0) result = GfMultiply(result, power);
    power = GfMultiply(power, power);
  }
  return result;
}

// FIPS-197 5.1.1: the inverse, then the affine transformation.
constexpr std::uint8_t SubstituteByte(std::uint8_t x) {
  const std::uint8_t b = GfInverse(x);
  return static_cast<std::uint8_t>(b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^ std::rotl(b, 3) ^
                                   std::rotl(b, 4) ^ 0x63);
}

constexpr AesTables BuildAesTables() {
  AesTables tables{};
  for (unsigned x = 0; x < 256; ++x) {
    const std::uint8_t s = SubstituteByte(static_cast<std::uint8_t>(x));
    tables.sbox[x] = s;
    // Every inverseSbox entry gets written only because sbox is a permutation, so each s turns up
    // exactly once.
    tables.inverseSbox[s] = static_cast<std::uint8_t>(x);
  }
  for (unsigned x = 0; x < 256; ++x) {
    const std::uint8_t s = tables.sbox[x];
    const std::uint8_t si = tables.inverseSbox[x];
    const std::uint32_t mix = PackWord(GfMultiply(s, 2), s, s, GfMultiply(s, 3));
    const std::uint32_t inverseMix =
        PackWord(GfMultiply(si, 14), GfMultiply(si, 9), GfMultiply(si, 13), GfMultiply(si, 11));
    for (int row = 0; row < 4; ++row) {
      tables.encrypt[static_cast<unsigned>(row)][x] = std::rotr(mix, 8 * row);
      tables.decrypt[static_cast<unsigned>(row)][x] = std::rotr(inverseMix, 8 * row);
    }
  }
  return tables;
}

}  // namespace

constinit const AesTables kAesTables = BuildAesTables();

}  // namespace orvane
