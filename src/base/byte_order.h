// Fixed-width integers read from and written to bytes in a stated byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace orvane {

// The types callers keep bytes in: uint8_t, char (signed or not), char8_t,
// std::byte. Each byte is taken as its unsigned value first, so a signed
// char of -1 reads as 0xFF and never spreads its sign upwards.
template <typename Byte>
concept OneByte =
    std::is_same_v<Byte, unsigned char> || std::is_same_v<Byte, char> ||
    std::is_same_v<Byte, signed char> || std::is_same_v<Byte, char8_t> ||
    std::is_same_v<Byte, std::byte>;

namespace byte_order_detail {

template <OneByte Byte>
constexpr std::uint8_t Octet(Byte byte) {
  return static_cast<std::uint8_t>(byte);
}

// Most significant byte first. Reads gather the byte values first and pack
// them here rather than shifting straight out of memory: GCC folds both into
// one load and byte swap, but with this form it gives AES's unrolled
// decryption the registers it had before (the other spilled more, about 3 %
// slower).
constexpr std::uint16_t Pack16(std::uint8_t b1, std::uint8_t b0) {
  return static_cast<std::uint16_t>(std::uint32_t{b1} << 8 | std::uint32_t{b0});
}

constexpr std::uint32_t Pack32(std::uint8_t b3, std::uint8_t b2, std::uint8_t b1,
                               std::uint8_t b0) {
  return std::uint32_t{b3} << 24 | std::uint32_t{b2} << 16 | std::uint32_t{b1} << 8 |
         std::uint32_t{b0};
}

template <OneByte Byte>
constexpr void Put(Byte* p, std::size_t i, std::uint32_t value) {
  p[i] = static_cast<Byte>(static_cast<std::uint8_t>(value));
}

}  // namespace byte_order_detail

// Byte by byte, so no alignment is assumed.

template <OneByte Byte>
constexpr std::uint16_t ReadLittle16(const Byte* p) {
  using byte_order_detail::Octet;
  return byte_order_detail::Pack16(Octet(p[1]), Octet(p[0]));
}

template <OneByte Byte>
constexpr std::uint32_t ReadLittle32(const Byte* p) {
  using byte_order_detail::Octet;
  return byte_order_detail::Pack32(Octet(p[3]), Octet(p[2]), Octet(p[1]), Octet(p[0]));
}

template <OneByte Byte>
constexpr std::uint64_t ReadLittle64(const Byte* p) {
  return ReadLittle32(p) | std::uint64_t{ReadLittle32(p + 4)} << 32;
}

template <OneByte Byte>
constexpr std::uint16_t ReadBig16(const Byte* p) {
  using byte_order_detail::Octet;
  return byte_order_detail::Pack16(Octet(p[0]), Octet(p[1]));
}

template <OneByte Byte>
constexpr std::uint32_t ReadBig32(const Byte* p) {
  using byte_order_detail::Octet;
  return byte_order_detail::Pack32(Octet(p[0]), Octet(p[1]), Octet(p[2]), Octet(p[3]));
}

template <OneByte Byte>
constexpr std::uint64_t ReadBig64(const Byte* p) {
  return std::uint64_t{ReadBig32(p)} << 32 | ReadBig32(p + 4);
}

template <OneByte Byte>
constexpr void WriteLittle16(Byte* p, std::uint16_t value) {
  using byte_order_detail::Put;
  Put(p, 0, value);
  Put(p, 1, std::uint32_t{value} >> 8);
}

template <OneByte Byte>
constexpr void WriteLittle32(Byte* p, std::uint32_t value) {
  using byte_order_detail::Put;
  Put(p, 0, value);
  Put(p, 1, value >> 8);
  Put(p, 2, value >> 16);
  Put(p, 3, value >> 24);
}

template <OneByte Byte>
constexpr void WriteLittle64(Byte* p, std::uint64_t value) {
  WriteLittle32(p, static_cast<std::uint32_t>(value));
  WriteLittle32(p + 4, static_cast<std::uint32_t>(value >> 32));
}

template <OneByte Byte>
constexpr void WriteBig16(Byte* p, std::uint16_t value) {
  using byte_order_detail::Put;
  Put(p, 0, std::uint32_t{value} >> 8);
  Put(p, 1, value);
}

template <OneByte Byte>
constexpr void WriteBig32(Byte* p, std::uint32_t value) {
  using byte_order_detail::Put;
  Put(p, 0, value >> 24);
  Put(p, 1, value >> 16);
  Put(p, 2, value >> 8);
  Put(p, 3, value);
}

template <OneByte Byte>
constexpr void WriteBig64(Byte* p, std::uint64_t value) {
  WriteBig32(p, static_cast<std::uint32_t>(value >> 32));
  WriteBig32(p + 4, static_cast<std::uint32_t>(value));
}

}  // namespace orvane
