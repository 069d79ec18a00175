#include "base/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Eight bytes as they lie in memory, and what each read makes of them.
struct Pattern {
  const char* name;
  std::array<std::uint8_t, 8> bytes;
  std::uint16_t little16;
  std::uint32_t little32;
  std::uint64_t little64;
  std::uint16_t big16;
  std::uint32_t big32;
  std::uint64_t big64;
};

const Pattern kPatterns[] = {
    {"Zero", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
    {"Counting",
     {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
     0x0201,
     0x04030201,
     0x0807060504030201,
     0x0102,
     0x01020304,
     0x0102030405060708},
    {"AllOnes",
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     0xFFFF,
     0xFFFFFFFF,
     0xFFFFFFFFFFFFFFFF,
     0xFFFF,
     0xFFFFFFFF,
     0xFFFFFFFFFFFFFFFF},
    // A high bit in a low byte: a reader that let a signed char spread its
    // sign would set every byte above it.
    {"HighBitInTheFirstByte",
     {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     0x0080,
     0x00000080,
     0x0000000000000080,
     0x8000,
     0x80000000,
     0x8000000000000000},
    {"HighBitInTheLastByte",
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
     0x0000,
     0x00000000,
     0x8000000000000000,
     0x0000,
     0x00000000,
     0x0000000000000080},
    {"HighBitsAlternating",
     {0xFE, 0x7F, 0xC3, 0x3C, 0x81, 0x18, 0xA5, 0x5A},
     0x7FFE,
     0x3CC37FFE,
     0x5AA518813CC37FFE,
     0xFE7F,
     0xFE7FC33C,
     0xFE7FC33C8118A55A},
    {"MagicNumbers",
     {'M', 'Z', 0x90, 0x00, 'P', 'E', 0x00, 0x00},
     0x5A4D,
     0x00905A4D,
     0x00004550'00905A4D,
     0x4D5A,
     0x4D5A9000,
     0x4D5A9000'50450000},
};

class ByteOrderTest : public testing::TestWithParam<Pattern> {};

// The same bytes kept as each one-byte type the callers use.
template <typename Byte>
std::array<Byte, 9> Shifted(const std::array<std::uint8_t, 8>& bytes) {
  // One byte in front, so the reads start at an odd address.
  std::array<Byte, 9> out{};
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i + 1] = static_cast<Byte>(bytes[i]);
  return out;
}

template <typename Byte>
void ExpectReads(const Pattern& p) {
  const std::array<Byte, 9> kept = Shifted<Byte>(p.bytes);
  const Byte* at = kept.data() + 1;
  EXPECT_EQ(ReadLittle16(at), p.little16);
  EXPECT_EQ(ReadLittle32(at), p.little32);
  EXPECT_EQ(ReadLittle64(at), p.little64);
  EXPECT_EQ(ReadBig16(at), p.big16);
  EXPECT_EQ(ReadBig32(at), p.big32);
  EXPECT_EQ(ReadBig64(at), p.big64);
}

TEST_P(ByteOrderTest, ReadsFromEveryByteType) {
  const Pattern& p = GetParam();
  {
    SCOPED_TRACE("uint8_t");
    ExpectReads<std::uint8_t>(p);
  }
  {
    SCOPED_TRACE("char");
    ExpectReads<char>(p);
  }
  {
    SCOPED_TRACE("signed char");
    ExpectReads<signed char>(p);
  }
  {
    SCOPED_TRACE("std::byte");
    ExpectReads<std::byte>(p);
  }
}

// Each write puts exactly its own bytes, at an odd address, and touches
// nothing on either side.
template <typename Byte, std::size_t Width, typename Value>
void ExpectWrite(void (*write)(Byte*, Value), Value value, const std::uint8_t* expected) {
  std::array<Byte, Width + 2> out;
  out.fill(static_cast<Byte>(0xA5));
  write(out.data() + 1, value);
  EXPECT_EQ(static_cast<std::uint8_t>(out.front()), 0xA5);
  EXPECT_EQ(static_cast<std::uint8_t>(out.back()), 0xA5);
  for (std::size_t i = 0; i < Width; ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(out[i + 1]), expected[i]) << "byte " << i;
  }
}

template <typename Byte>
void ExpectWrites(const Pattern& p) {
  // Big-endian writes of the big-endian values give the pattern's leading
  // bytes back; little-endian writes of the little-endian values too.
  ExpectWrite<Byte, 2>(&WriteLittle16<Byte>, p.little16, p.bytes.data());
  ExpectWrite<Byte, 4>(&WriteLittle32<Byte>, p.little32, p.bytes.data());
  ExpectWrite<Byte, 8>(&WriteLittle64<Byte>, p.little64, p.bytes.data());
  ExpectWrite<Byte, 2>(&WriteBig16<Byte>, p.big16, p.bytes.data());
  ExpectWrite<Byte, 4>(&WriteBig32<Byte>, p.big32, p.bytes.data());
  ExpectWrite<Byte, 8>(&WriteBig64<Byte>, p.big64, p.bytes.data());
}

TEST_P(ByteOrderTest, WritesIntoEveryByteType) {
  const Pattern& p = GetParam();
  {
    SCOPED_TRACE("uint8_t");
    ExpectWrites<std::uint8_t>(p);
  }
  {
    SCOPED_TRACE("char");
    ExpectWrites<char>(p);
  }
  {
    SCOPED_TRACE("signed char");
    ExpectWrites<signed char>(p);
  }
  {
    SCOPED_TRACE("std::byte");
    ExpectWrites<std::byte>(p);
  }
}

INSTANTIATE_TEST_SUITE_P(Patterns, ByteOrderTest, testing::ValuesIn(kPatterns),
                         [](const testing::TestParamInfo<Pattern>& test) {
                           return std::string(test.param.name);
                         });

// Usable where a constant is needed, e.g. for tables built at compile time.
constexpr std::uint32_t RoundTrip(std::uint32_t value) {
  std::uint8_t bytes[4]{};
  WriteBig32(bytes, value);
  return ReadLittle32(bytes);
}
static_assert(RoundTrip(0x11223344) == 0x44332211);
static_assert(ReadBig16("\xAB\xCD") == 0xABCD);

TEST(ByteOrderBufferTest, WritesInPlace) {
  // The way frame and record writers use it: reserve, then fill in place.
  std::vector<char> frame{'\x81'};
  const std::size_t at = frame.size();
  frame.resize(at + 8);
  WriteBig64(frame.data() + at, 0x0000000100000002);
  EXPECT_EQ(frame, (std::vector<char>{'\x81', 0, 0, 0, 1, 0, 0, 0, 2}));
  EXPECT_EQ(ReadBig64(frame.data() + at), 0x0000000100000002u);
}

}  // namespace
}  // namespace orvane
