/*
 * Computes SHA-1 incrementally. Update gathers input into 64-byte blocks in buffer_ and passes
 * each full block to Compress, which folds it into the five-word state_. totalBytes_ counts every
 * byte for the length field. Final feeds the padding and length through Update itself, so they go
 * through the same buffering, then writes the state big-endian and calls Reset so the object can
 * be reused.
 */
#include "crypto/sha1.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/byte_order.h"

namespace orvane {

void Sha1::Reset() {
  // These are the standard SHA-1 initial chaining values.
  state_ = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  buffered_ = 0;
  totalBytes_ = 0;
}

void Sha1::Compress(const std::uint8_t* block) {
  std::array<std::uint32_t, 80> w{};
  for (std::size_t t = 0; t < 16; ++t) w[t] = ReadBig32(block + 4 * t);
  // The 16 message words are expanded to 80, each the XOR of four earlier words rotated left by
  // one.
  for (std::size_t t = 16; t < 80; ++t)
    w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (std::size_t t = 0; t < 80; ++t) {
    std::uint32_t f = 0;
    std::uint32_t k = 0;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const std::uint32_t temp = std::rotl(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = temp;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
}

void Sha1::Update(std::span<const std::uint8_t> data) {
  totalBytes_ += data.size();
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  // A partial block left from an earlier call is topped up first, and if the new data still does
  // not fill it, nothing is compressed yet.
  if (buffered_ > 0) {
    const std::size_t take = std::min(left, kBlockBytes - buffered_);
    std::memcpy(buffer_.data() + buffered_, p, take);
    buffered_ += take;
    p += take;
    left -= take;
    if (buffered_ < kBlockBytes) return;
    Compress(buffer_.data());
    buffered_ = 0;
  }
  // Full blocks are compressed straight from the caller's data without copying, and only a tail of
  // under 64 bytes is kept.
  for (; left >= kBlockBytes; p += kBlockBytes, left -= kBlockBytes) Compress(p);
  if (left > 0) std::memcpy(buffer_.data(), p, left);
  buffered_ = left;
}

Sha1Digest Sha1::Final() {
  // The bit count is taken here, before the padding's own Update calls add to totalBytes_.
  const std::uint64_t totalBits = totalBytes_ * 8;
  // 0x80, zeros up to 56 mod 64, then the message length in bits.
  std::array<std::uint8_t, kBlockBytes + 8> padding{};
  padding[0] = 0x80;
  // For example, 10 buffered bytes need 46 pad bytes to reach 56, and 60 buffered bytes need 64 +
  // 56 - 60 = 60 to reach 56 in the next block. The 8-byte length then completes exactly one
  // block.
  const std::size_t padBytes = buffered_ < 56 ? 56 - buffered_ : kBlockBytes + 56 - buffered_;
  Update(std::span(padding.data(), padBytes));
  std::array<std::uint8_t, 8> length{};
  WriteBig64(length.data(), totalBits);
  Update(length);

  Sha1Digest digest{};
  for (std::size_t i = 0; i < state_.size(); ++i)
    WriteBig32(digest.data() + 4 * i, state_[i]);
  Reset();
  return digest;
}

Sha1Digest Sha1Of(std::span<const std::uint8_t> data) {
  Sha1 sha1;
  sha1.Update(data);
  return sha1.Final();
}

}  // namespace orvane
