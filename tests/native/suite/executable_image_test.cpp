#include "suite/executable_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace orvane {
namespace {

std::array<std::uint8_t, kDosHeaderBytes> DosHeader(char first, char second, std::uint32_t offset) {
  std::array<std::uint8_t, kDosHeaderBytes> header{};
  header[0] = static_cast<std::uint8_t>(first);
  header[1] = static_cast<std::uint8_t>(second);
  for (std::size_t i = 0; i < 4; ++i) header[60 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  return header;
}

std::array<std::uint8_t, kNtHeadersBytes> NtHeaders(const char (&signature)[5], std::uint16_t sections) {
  std::array<std::uint8_t, kNtHeadersBytes> headers{};
  for (std::size_t i = 0; i < 4; ++i) headers[i] = static_cast<std::uint8_t>(signature[i]);
  headers[4] = 0x4c;  // i386
  headers[5] = 0x01;
  headers[6] = static_cast<std::uint8_t>(sections);
  headers[7] = static_cast<std::uint8_t>(sections >> 8);
  return headers;
}

TEST(ExecutableImageTest, DosHeaderNamesWhereTheNtHeadersLie) {
  EXPECT_EQ(NtHeadersOffset(DosHeader('M', 'Z', 0x80)), 0x80u);
  EXPECT_EQ(NtHeadersOffset(DosHeader('M', 'Z', 0xFFFFFFF0u)), 0xFFFFFFF0u);
  EXPECT_EQ(NtHeadersOffset(DosHeader('Z', 'M', 0x80)), std::nullopt);
  EXPECT_EQ(NtHeadersOffset(DosHeader('m', 'z', 0x80)), std::nullopt);
}

TEST(ExecutableImageTest, NtHeadersNeedTheSignatureAndASection) {
  struct Case {
    const char (&signature)[5];
    std::uint16_t sections;
    bool expected;
  };
  const Case cases[] = {
      {"PE\0\0", 1, true},
      {"PE\0\0", 0x100, true},  // the count's high byte counts too
      {"PE\0\0", 0, false},
      {"PE\0x", 3, false},
      {"NE\0\0", 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AreNtHeaders(NtHeaders(c.signature, c.sections)), c.expected);
}

}  // namespace
}  // namespace orvane
