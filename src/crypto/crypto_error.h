// Result codes of the public-key and random-pool operations. The numbers are
// the ones the encryption service and its callers already know; 0 is success.
#pragma once

namespace orvane {

inline constexpr int kCryptoOk = 0;
// Chunked sealing was given nothing to seal, or an operation could not get
// the memory for its result.
inline constexpr int kCryptoChunkError = 1;
// Input not below the modulus, or a recovered block of the wrong form.
inline constexpr int kCryptoDataError = 1025;
// A key the arithmetic cannot use: an even, zero or oversized modulus, a bit
// count that disagrees with the modulus bytes, or a zero exponent.
inline constexpr int kCryptoKeyError = 1028;
// Input too long for the modulus.
inline constexpr int kCryptoLengthError = 1030;
// The random pool has not been seeded.
inline constexpr int kCryptoNeedRandom = 1032;

}  // namespace orvane
