// The AES block cipher (FIPS-197) and CBC chaining over it. This turns whole
// 16-byte blocks into whole 16-byte blocks; padding, keys and IVs are the
// caller's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

inline constexpr std::size_t kAesBlockBytes = 16;

// One key's schedules. Both directions come from one AesSetKey, so one
// context serves encryption and decryption alike. The round keys are wiped
// when the context goes away.
struct AesContext {
  static constexpr std::size_t kMaxRoundKeyWords = 4 * (14 + 1);

  AesContext() = default;
  AesContext(const AesContext&) = default;
  AesContext& operator=(const AesContext&) = default;
  ~AesContext();

  // (rounds + 1) × 4 words of the key expansion.
  std::array<std::uint32_t, kMaxRoundKeyWords> encryptKeys{};
  // 10, 12 or 14; 0 while the context holds no key.
  unsigned rounds = 0;
  // The equivalent inverse cipher's schedule (FIPS-197 5.3.5): encryptKeys in
  // reverse round order, InvMixColumns applied to all but the outer two.
  std::array<std::uint32_t, kMaxRoundKeyWords> decryptKeys{};
};

// keyBits is 128, 192 or 256; the key is the first keyBits / 8 bytes of key.
// Returns 0 on success. Any other keyBits returns keyBits - 256 (never 0), and
// a key shorter than keyBits / 8 bytes returns -1; either way the context is
// left without a key.
int AesSetKey(AesContext& context, std::span<const std::uint8_t> key, int keyBits);

// One block; in and out may be the same buffer. A context without a key
// writes zeros rather than anything derived from the input.
void AesEncryptBlock(const AesContext& context, std::span<const std::uint8_t, kAesBlockBytes> in,
                     std::span<std::uint8_t, kAesBlockBytes> out);
void AesDecryptBlock(const AesContext& context, std::span<const std::uint8_t, kAesBlockBytes> in,
                     std::span<std::uint8_t, kAesBlockBytes> out);

// CBC over in.size() / 16 blocks: out = E(in XOR iv), iv := out, block by
// block, so iv holds the last ciphertext block afterwards. in and out may be
// the same buffer. Empty input does nothing. Returns false, touching
// nothing, when the context has no key, in is not whole blocks, or out is
// shorter than in.
bool AesCbcEncrypt(const AesContext& context, std::span<std::uint8_t, kAesBlockBytes> iv,
                   std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
// out = D(in) XOR iv, iv := that ciphertext block; otherwise as AesCbcEncrypt.
bool AesCbcDecrypt(const AesContext& context, std::span<std::uint8_t, kAesBlockBytes> iv,
                   std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

}  // namespace orvane
