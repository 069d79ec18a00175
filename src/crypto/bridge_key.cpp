/*
 * Builds the compiled-in bridge key once, on first call, and returns that one copy for the rest of
 * the run.
 */
#include "crypto/bridge_key.h"

#include <algorithm>
#include <iterator>

#include "bridge_key_data.h"

namespace orvane {
namespace {

template <std::size_t N>
void PlaceRight(const std::uint8_t (&bytes)[N], std::array<std::uint8_t, kMaxModulusBytes>& out) {
  static_assert(N <= kMaxModulusBytes, "the bridge key is wider than the program can use");
  // The copy is right-aligned, so the bytes before it stay zero and the array reads as the same
  // big-endian number.
  std::copy(std::begin(bytes), std::end(bytes), out.end() - N);
}

RsaPublicKey MakeBridgeKey() {
  RsaPublicKey key;
  key.bits = deployment::kBridgeKeyBits;
  PlaceRight(deployment::kBridgeKeyModulus, key.modulus);
  PlaceRight(deployment::kBridgeKeyExponent, key.exponent);
  return key;
}

}  // namespace

const RsaPublicKey& BridgeKey() {
  static const RsaPublicKey key = MakeBridgeKey();
  return key;
}

}  // namespace orvane
