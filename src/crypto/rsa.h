// The RSA public-key operation with PKCS#1 v1.5 block formatting. The
// program holds public keys only: it seals for the web service and opens
// what the service formatted with its private key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "crypto/big_number.h"
#include "crypto/random_pool.h"
#include "crypto/secure_bytes.h"

namespace orvane {

// Block type, padding and separator: the overhead PKCS#1 v1.5 puts around
// the data, so a key of k bytes carries at most k - 11 bytes.
inline constexpr std::size_t kPkcs1Overhead = 11;

struct RsaPublicKey {
  std::uint16_t bits = 0;  // the modulus length in bits
  // Big-endian, left-padded with zero bytes.
  std::array<std::uint8_t, kMaxModulusBytes> modulus{};
  std::array<std::uint8_t, kMaxModulusBytes> exponent{};
};

// (bits + 7) / 8.
std::size_t RsaModulusBytes(const RsaPublicKey& key);

// kCryptoOk, or kCryptoKeyError for a key the operations cannot use: bits
// above 2048, a modulus whose length is not the bytes bits gives, one of 11
// bytes or less (no room for data beside the padding), an even modulus, or a
// zero exponent.
int RsaCheckKey(const RsaPublicKey& key);

// PKCS#1 v1.5 encryption (block type 2): 0x00 0x02, non-zero random bytes
// from pool, 0x00, input; then the public operation. output gets exactly
// RsaModulusBytes(key) bytes. kCryptoLengthError when input is longer than
// the modulus bytes less 11; kCryptoNeedRandom from an unseeded pool;
// kCryptoChunkError when memory runs out. output is empty on any failure.
int RsaPublicEncrypt(const RsaPublicKey& key, std::span<const std::uint8_t> input, RandomPool& pool,
                     std::vector<std::uint8_t>& output);

// Opens a block the key's owner formatted with block type 1 (0x00 0x01, at
// least eight 0xFF, 0x00, data) and transformed with the private key; output
// gets the data. kCryptoLengthError when input is longer than the modulus;
// kCryptoDataError when it is not below the modulus or the block is not of
// that form; kCryptoChunkError when memory runs out. output is empty on any
// failure.
int RsaPublicDecrypt(const RsaPublicKey& key, std::span<const std::uint8_t> input,
                     SecureBytes& output);

}  // namespace orvane
