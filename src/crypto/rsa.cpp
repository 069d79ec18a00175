/*
 * Wraps the RSA public operation in PKCS#1 v1.5 blocks. Encryption builds a type-2 block with
 * random non-zero padding in a zeroed, self-wiping buffer, then raises it to the exponent.
 * Decryption raises the input to the exponent and unwraps a type-1 block. Both check the key first
 * and clear the output on entry. The output stays empty unless every step succeeds.
 */
#include "crypto/rsa.h"

#include <algorithm>
#include <array>
#include <new>

#include "crypto/crypto_error.h"
#include "crypto/secure_wipe.h"

namespace orvane {
namespace {

constexpr std::uint8_t kEncryptionBlock = 0x02;
constexpr std::uint8_t kSignatureBlock = 0x01;
// The separator ends at least eight bytes of padding after the two leading
// bytes.
constexpr std::size_t kFirstSeparatorIndex = 10;

// A block of the modulus size on the stack, wiped when it goes: it holds the
// data in the clear.
class ClearBlock {
 public:
  // Only the first size bytes are used, and the zeroed storage leaves the leading byte zero for
  // the encryption block.
  explicit ClearBlock(std::size_t size) : bytes_(std::span(storage_).first(size)) {}
  ClearBlock(const ClearBlock&) = delete;
  ClearBlock& operator=(const ClearBlock&) = delete;
  ~ClearBlock() { SecureWipe(std::span(storage_)); }

  std::span<std::uint8_t> bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, kMaxModulusBytes> storage_{};
  std::span<std::uint8_t> bytes_;
};

// m^e mod n into out, which has the modulus bytes.
int PublicOperation(const RsaPublicKey& key, std::span<const std::uint8_t> in,
                    std::span<std::uint8_t> out) {
  // The exponent and modulus arrays go in at full width, and their leading zero bytes do not
  // change the numbers.
  switch (PowerMod(in, key.exponent, key.modulus, out)) {
    case PowerModResult::kOk:
      return kCryptoOk;
    case PowerModResult::kBaseNotBelowModulus:
      return kCryptoDataError;
    case PowerModResult::kUnusableModulus:
      break;
  }
  return kCryptoKeyError;
}

// Copies a finished result out; running out of memory is a result too.
template <typename Bytes>
int Deliver(std::span<const std::uint8_t> result, Bytes& output) {
  try {
    output.assign(result.begin(), result.end());
    return kCryptoOk;
  } catch (const std::bad_alloc&) {
    output.clear();
    return kCryptoChunkError;
  }
}

// Non-zero bytes only: a zero would end the padding early.
int FillNonZero(RandomPool& pool, std::span<std::uint8_t> out) {
  for (std::uint8_t& byte : out) {
    do {
      // Each byte is redrawn until it is non-zero, and an unseeded pool makes this return
      // kCryptoNeedRandom.
      if (const int result = pool.Generate(std::span(&byte, 1)); result != kCryptoOk) return result;
    } while (byte == 0);
  }
  return kCryptoOk;
}

}  // namespace

// Bits are rounded up to whole bytes: 2048 gives 256, and 1025 gives 129.
std::size_t RsaModulusBytes(const RsaPublicKey& key) { return (std::size_t{key.bits} + 7) / 8; }

int RsaCheckKey(const RsaPublicKey& key) {
  const std::size_t bytes = RsaModulusBytes(key);
  // At least one byte of data must fit beside the padding.
  if (bytes <= kPkcs1Overhead || bytes > kMaxModulusBytes) return kCryptoKeyError;
  // The modulus sits right-aligned in its array. For 128 bytes, the first 128 must be zero and the
  // byte at index 128 must not be.
  const std::size_t unused = kMaxModulusBytes - bytes;
  const auto significant = std::span(key.modulus).subspan(unused);
  const bool lengthAgrees =
      std::all_of(key.modulus.begin(), key.modulus.begin() + static_cast<std::ptrdiff_t>(unused),
                  [](std::uint8_t b) { return b == 0; }) &&
      significant.front() != 0;
  const bool odd = (key.modulus.back() & 1) != 0;
  const bool exponentSet =
      std::any_of(key.exponent.begin(), key.exponent.end(), [](std::uint8_t b) { return b != 0; });
  return lengthAgrees && odd && exponentSet ? kCryptoOk : kCryptoKeyError;
}

int RsaPublicEncrypt(const RsaPublicKey& key, std::span<const std::uint8_t> input, RandomPool& pool,
                     std::vector<std::uint8_t>& output) {
  output.clear();
  if (const int result = RsaCheckKey(key); result != kCryptoOk) return result;
  const std::size_t k = RsaModulusBytes(key);
  if (input.size() + kPkcs1Overhead > k) return kCryptoLengthError;

  const ClearBlock clear(k);
  const std::span<std::uint8_t> block = clear.bytes();
  block[1] = kEncryptionBlock;
  // The block is laid out as 00 02, padding, 00, data. For k = 256 and 16 data bytes, 237 padding
  // bytes fill indices 2 to 238. Index 239 stays the zero separator, and the data takes 240 to
  // 255.
  const std::size_t paddingBytes = k - input.size() - 3;
  if (const int result = FillNonZero(pool, block.subspan(2, paddingBytes)); result != kCryptoOk) {
    return result;
  }
  std::copy(input.begin(), input.end(), block.last(input.size()).begin());

  std::array<std::uint8_t, kMaxModulusBytes> sealed{};
  const auto sealedBlock = std::span(sealed).first(k);
  if (const int result = PublicOperation(key, block, sealedBlock); result != kCryptoOk) {
    return result;
  }
  return Deliver(sealedBlock, output);
}

int RsaPublicDecrypt(const RsaPublicKey& key, std::span<const std::uint8_t> input,
                     SecureBytes& output) {
  output.clear();
  if (const int result = RsaCheckKey(key); result != kCryptoOk) return result;
  const std::size_t k = RsaModulusBytes(key);
  if (input.size() > k) return kCryptoLengthError;

  const ClearBlock clear(k);
  const std::span<std::uint8_t> block = clear.bytes();
  if (const int result = PublicOperation(key, input, block); result != kCryptoOk) return result;
  if (block[0] != 0 || block[1] != kSignatureBlock) return kCryptoDataError;
  std::size_t separator = 2;
  while (separator < k - 1 && block[separator] == 0xff) ++separator;
  // At least eight 0xff bytes must come before the zero. 00 01, eight ff, then 00 stops at index
  // 10 and passes, while seven ff would stop at 9 and fail.
  if (block[separator] != 0 || separator < kFirstSeparatorIndex) return kCryptoDataError;
  return Deliver(block.subspan(separator + 1), output);
}

}  // namespace orvane
