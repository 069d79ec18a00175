/*
 * Checks that SecureWipe zeroes exactly the span it is given, bytes 3 through 22 of a 0xa5 buffer
 * here, and spans of wider elements too.
 */
#include "crypto/secure_wipe.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace orvane {
namespace {

TEST(SecureWipeTest, ZeroesExactlyTheGivenRange) {
  std::array<std::uint8_t, 32> buffer{};
  buffer.fill(0xa5);
  SecureWipe(std::span(buffer).subspan(3, 20));
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], i >= 3 && i < 23 ? 0x00 : 0xa5) << i;
  }
  std::array<std::uint32_t, 4> words = {1, 2, 3, 4};
  SecureWipe(std::span(words));
  EXPECT_EQ(words, (std::array<std::uint32_t, 4>{}));
}

}  // namespace
}  // namespace orvane
