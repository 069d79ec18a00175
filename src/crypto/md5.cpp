/*
 * Computes the MD5 digest of a whole buffer in one call. Whole 64-byte blocks are compressed in
 * place. The remainder is padded and length-stamped in a zeroed two-block tail, then compressed.
 * Each compression runs the 64 steps on a copy of the four-word state and adds the result back.
 * The digest is the final state written as little-endian words.
 */
#include "crypto/md5.h"

#include <bit>
#include <cstring>

#include "base/byte_order.h"
#include "crypto/secure_wipe.h"

namespace orvane {
namespace {

constexpr std::size_t kBlockBytes = 64;

// The chaining words start at the standard's initial values, and one state serves one digest.
struct Md5State {
  std::uint32_t a = 0x67452301;
  std::uint32_t b = 0xefcdab89;
  std::uint32_t c = 0x98badcfe;
  std::uint32_t d = 0x10325476;
};

// The four rounds of RFC 1321 3.4, one step each: a = b + ((a + f(b, c, d) +
// X[k] + T[i]) <<< s). b has only just been computed, so each step adds the
// terms without b first and keeps the path from b short. G adds its two
// terms instead of ORing them: they never share a bit.
inline std::uint32_t F(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                       std::uint32_t x, std::uint32_t t, int s) {
  // d ^ (b & (c ^ d)) takes c where b has a 1 and d where it has a 0, as (b & c) | (~b & d) does,
  // with one operation fewer.
  return b + std::rotl(a + x + t + (d ^ (b & (c ^ d))), s);
}
inline std::uint32_t G(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                       std::uint32_t x, std::uint32_t t, int s) {
  return b + std::rotl(a + x + t + (c & ~d) + (b & d), s);
}
inline std::uint32_t H(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                       std::uint32_t x, std::uint32_t t, int s) {
  return b + std::rotl(a + x + t + (b ^ c ^ d), s);
}
inline std::uint32_t I(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                       std::uint32_t x, std::uint32_t t, int s) {
  return b + std::rotl(a + x + t + (c ^ (b | ~d)), s);
}

void TransformBlock(Md5State& state, const std::uint8_t* block) {
  // The message words are read where they are needed, so no copy of a
  // secret block is left on the stack.
  auto X = [block](int k) { return ReadLittle32(block + 4 * k); };
  // Each step writes the next word in the order a, d, c, b, so its result is the b of the
  // following step.
  std::uint32_t a = state.a, b = state.b, c = state.c, d = state.d;

  a = F(a, b, c, d, X(0), 0xd76aa478, 7);
  d = F(d, a, b, c, X(1), 0xe8c7b756, 12);
  c = F(c, d, a, b, X(2), 0x242070db, 17);
  b = F(b, c, d, a, X(3), 0xc1bdceee, 22);
  a = F(a, b, c, d, X(4), 0xf57c0faf, 7);
  d = F(d, a, b, c, X(5), 0x4787c62a, 12);
  c = F(c, d, a, b, X(6), 0xa8304613, 17);
  b = F(b, c, d, a, X(7), 0xfd469501, 22);
  a = F(a, b, c, d, X(8), 0x698098d8, 7);
  d = F(d, a, b, c, X(9), 0x8b44f7af, 12);
  c = F(c, d, a, b, X(10), 0xffff5bb1, 17);
  b = F(b, c, d, a, X(11), 0x895cd7be, 22);
  a = F(a, b, c, d, X(12), 0x6b901122, 7);
  d = F(d, a, b, c, X(13), 0xfd987193, 12);
  c = F(c, d, a, b, X(14), 0xa679438e, 17);
  b = F(b, c, d, a, X(15), 0x49b40821, 22);

  a = G(a, b, c, d, X(1), 0xf61e2562, 5);
  d = G(d, a, b, c, X(6), 0xc040b340, 9);
  c = G(c, d, a, b, X(11), 0x265e5a51, 14);
  b = G(b, c, d, a, X(0), 0xe9b6c7aa, 20);
  a = G(a, b, c, d, X(5), 0xd62f105d, 5);
  d = G(d, a, b, c, X(10), 0x02441453, 9);
  c = G(c, d, a, b, X(15), 0xd8a1e681, 14);
  b = G(b, c, d, a, X(4), 0xe7d3fbc8, 20);
  a = G(a, b, c, d, X(9), 0x21e1cde6, 5);
  d = G(d, a, b, c, X(14), 0xc33707d6, 9);
  c = G(c, d, a, b, X(3), 0xf4d50d87, 14);
  b = G(b, c, d, a, X(8), 0x455a14ed, 20);
  a = G(a, b, c, d, X(13), 0xa9e3e905, 5);
  d = G(d, a, b, c, X(2), 0xfcefa3f8, 9);
  c = G(c, d, a, b, X(7), 0x676f02d9, 14);
  b = G(b, c, d, a, X(12), 0x8d2a4c8a, 20);

  a = H(a, b, c, d, X(5), 0xfffa3942, 4);
  d = H(d, a, b, c, X(8), 0x8771f681, 11);
  c = H(c, d, a, b, X(11), 0x6d9d6122, 16);
  b = H(b, c, d, a, X(14), 0xfde5380c, 23);
  a = H(a, b, c, d, X(1), 0xa4beea44, 4);
  d = H(d, a, b, c, X(4), 0x4bdecfa9, 11);
  c = H(c, d, a, b, X(7), 0xf6bb4b60, 16);
  b = H(b, c, d, a, X(10), 0xbebfbc70, 23);
  a = H(a, b, c, d, X(13), 0x289b7ec6, 4);
  d = H(d, a, b, c, X(0), 0xeaa127fa, 11);
  c = H(c, d, a, b, X(3), 0xd4ef3085, 16);
  b = H(b, c, d, a, X(6), 0x04881d05, 23);
  a = H(a, b, c, d, X(9), 0xd9d4d039, 4);
  d = H(d, a, b, c, X(12), 0xe6db99e5, 11);
  c = H(c, d, a, b, X(15), 0x1fa27cf8, 16);
  b = H(b, c, d, a, X(2), 0xc4ac5665, 23);

  a = I(a, b, c, d, X(0), 0xf4292244, 6);
  d = I(d, a, b, c, X(7), 0x432aff97, 10);
  c = I(c, d, a, b, X(14), 0xab9423a7, 15);
  b = I(b, c, d, a, X(5), 0xfc93a039, 21);
  a = I(a, b, c, d, X(12), 0x655b59c3, 6);
  d = I(d, a, b, c, X(3), 0x8f0ccc92, 10);
  c = I(c, d, a, b, X(10), 0xffeff47d, 15);
  b = I(b, c, d, a, X(1), 0x85845dd1, 21);
  a = I(a, b, c, d, X(8), 0x6fa87e4f, 6);
  d = I(d, a, b, c, X(15), 0xfe2ce6e0, 10);
  c = I(c, d, a, b, X(6), 0xa3014314, 15);
  b = I(b, c, d, a, X(13), 0x4e0811a1, 21);
  a = I(a, b, c, d, X(4), 0xf7537e82, 6);
  d = I(d, a, b, c, X(11), 0xbd3af235, 10);
  c = I(c, d, a, b, X(2), 0x2ad7d2bb, 15);
  b = I(b, c, d, a, X(9), 0xeb86d391, 21);

  // The state that entered the block is added back word by word, modulo 2^32.
  state.a += a;
  state.b += b;
  state.c += c;
  state.d += d;
}

}  // namespace

Md5Digest Md5(std::span<const std::uint8_t> bytes) {
  Md5State state;
  // Whole blocks are read in place, and only the last partial block is copied.
  const std::size_t wholeBlocks = bytes.size() / kBlockBytes;
  for (std::size_t i = 0; i < wholeBlocks; ++i)
    TransformBlock(state, bytes.data() + i * kBlockBytes);

  // RFC 1321 3.1 and 3.2: a 1 bit, zeros up to 56 bytes modulo 64, then the
  // length in bits as a little-endian 64-bit number.
  std::uint8_t tail[2 * kBlockBytes] = {};
  const std::size_t rest = bytes.size() - wholeBlocks * kBlockBytes;
  // Skipped when rest is 0, which also keeps memcpy from being given the null data of an empty
  // span.
  if (rest != 0) std::memcpy(tail, bytes.data() + wholeBlocks * kBlockBytes, rest);
  // rest is at most 63, so the marker always lands in the first tail block.
  tail[rest] = 0x80;
  // The length takes a block's last 8 bytes. With 55 leftover bytes the marker and length fit one
  // block. With 56 there is no room, so a second block carries the length at 120 to 127.
  const std::size_t tailBytes = rest < 56 ? kBlockBytes : 2 * kBlockBytes;
  // Counts every input byte, whole blocks included, wrapping modulo 2^64 like the length field.
  const std::uint64_t bitLength = static_cast<std::uint64_t>(bytes.size()) * 8;
  WriteLittle64(tail + tailBytes - 8, bitLength);
  for (std::size_t offset = 0; offset < tailBytes; offset += kBlockBytes) {
    TransformBlock(state, tail + offset);
  }
  // The tail held the message's last bytes.
  SecureWipe(tail, sizeof(tail));

  Md5Digest digest;
  WriteLittle32(digest.data(), state.a);
  WriteLittle32(digest.data() + 4, state.b);
  WriteLittle32(digest.data() + 8, state.c);
  WriteLittle32(digest.data() + 12, state.d);
  return digest;
}

// Hashes the text's bytes in place as unsigned bytes.
Md5Digest Md5(std::string_view text) {
  return Md5(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace orvane
