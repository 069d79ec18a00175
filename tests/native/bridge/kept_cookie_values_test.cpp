#include "bridge/kept_cookie_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Every handed-out buffer still holds its value (AddressSanitizer would
// catch one freed) while more are kept, up to the count bound.
TEST(KeptCookieValuesTest, BuffersStayPutUpToTheCountBound) {
  KeptCookieValues kept;
  std::vector<const char*> handed;
  for (std::size_t i = 0; i < KeptCookieValues::kMaxBuffers; ++i) {
    handed.push_back(kept.Keep(std::string(300 + i, static_cast<char>('a' + i % 26))));
  }
  for (std::size_t i = 0; i < handed.size(); ++i) {
    ASSERT_EQ(std::string(handed[i]), std::string(300 + i, static_cast<char>('a' + i % 26))) << i;
  }
  EXPECT_EQ(kept.buffers(), KeptCookieValues::kMaxBuffers);
  const char* next = kept.Keep("short");  // short enough for a string's own storage
  EXPECT_STREQ(next, "short");
  EXPECT_EQ(kept.buffers(), KeptCookieValues::kMaxBuffers);
  // The oldest went; the second oldest is still whole.
  EXPECT_EQ(std::string(handed[1]), std::string(301, 'b'));
}

struct ByteBoundCase {
  std::vector<std::size_t> sizes;  // kept in this order
  std::size_t buffersLeft;
};

class KeptCookieValuesBytesTest : public testing::TestWithParam<ByteBoundCase> {};

TEST_P(KeptCookieValuesBytesTest, OldestGoPastTheByteBoundButNeverTheNewest) {
  KeptCookieValues kept;
  const char* last = nullptr;
  for (std::size_t size : GetParam().sizes) last = kept.Keep(std::string(size, 'v'));
  EXPECT_EQ(kept.buffers(), GetParam().buffersLeft);
  EXPECT_EQ(std::strlen(last), GetParam().sizes.back());
  EXPECT_TRUE(kept.bytes() <= KeptCookieValues::kMaxBytes || kept.buffers() == 1);
}

constexpr std::size_t kHalf = KeptCookieValues::kMaxBytes / 2;
INSTANTIATE_TEST_SUITE_P(Bounds, KeptCookieValuesBytesTest,
                         testing::Values(ByteBoundCase{{kHalf, kHalf}, 2},
                                         ByteBoundCase{{kHalf, kHalf, 1}, 2},
                                         ByteBoundCase{{1, KeptCookieValues::kMaxBytes}, 1},
                                         ByteBoundCase{{1, KeptCookieValues::kMaxBytes + 1}, 1},
                                         ByteBoundCase{{0, 0, 0}, 3}));

}  // namespace
}  // namespace orvane
