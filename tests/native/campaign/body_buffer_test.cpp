// The memory body's growth: whole 8192-byte steps, at least doubling, the
// zero byte after the data always in place, and a refusal instead of a
// wrapped size or an allocation past the limit.
#include "campaign/body_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orvane {
namespace {

struct GrowthCase {
  std::size_t capacity;
  std::size_t needed;
  std::size_t limit;
  std::size_t grown;
};

class GrownCapacityTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(GrownCapacityTest, Grows) {
  const GrowthCase& c = GetParam();
  EXPECT_EQ(GrownCapacity(c.capacity, c.needed, c.limit), c.grown)
      << "capacity " << c.capacity << ", needed " << c.needed;
}

constexpr std::size_t kStep = kBodyStep;
constexpr std::size_t kBig = std::size_t{1} << 30;

INSTANTIATE_TEST_SUITE_P(
    Table, GrownCapacityTest,
    ::testing::Values(
        // The first chunk: its bytes and the zero byte, in whole steps.
        GrowthCase{0, 1, kBig, kStep}, GrowthCase{0, kStep - 1, kBig, kStep},
        GrowthCase{0, kStep, kBig, kStep},
        // 8192 data bytes need 8193 with the zero byte: one step further.
        GrowthCase{0, kStep + 1, kBig, 2 * kStep}, GrowthCase{0, 3 * kStep + 1, kBig, 4 * kStep},
        // Fits already: unchanged.
        GrowthCase{kStep, kStep, kBig, kStep}, GrowthCase{4 * kStep, 1, kBig, 4 * kStep},
        // At least doubled, so a long body is copied a logarithmic number of times.
        GrowthCase{kStep, kStep + 1, kBig, 2 * kStep}, GrowthCase{2 * kStep, 2 * kStep + 1, kBig, 4 * kStep},
        GrowthCase{5 * kStep, 5 * kStep + 1, kBig, 10 * kStep},
        // A chunk larger than the doubling: just enough, in whole steps.
        GrowthCase{kStep, 5 * kStep + 7, kBig, 6 * kStep},
        GrowthCase{2 * kStep, 4 * kStep + 1, kBig, 5 * kStep},
        // The limit caps the doubling but never refuses what fits under it.
        GrowthCase{3 * kStep, 3 * kStep + 1, 4 * kStep, 4 * kStep},
        GrowthCase{4 * kStep, 4 * kStep, 4 * kStep, 4 * kStep},
        GrowthCase{4 * kStep, 4 * kStep + 1, 4 * kStep, 0}, GrowthCase{0, kBig + 1, kBig, 0},
        GrowthCase{0, std::numeric_limits<std::size_t>::max(), kBig, 0}));

// Appends chunks of the given sizes; after each the buffer holds exactly
// what was appended, zero-terminated, in whole steps.
void AppendAndCheck(BodyBuffer& buffer, std::string& expected, std::size_t chunk) {
  std::string bytes(chunk, '\0');
  for (std::size_t i = 0; i < chunk; ++i) bytes[i] = static_cast<char>('A' + (expected.size() + i) % 61);
  ASSERT_TRUE(buffer.Append(bytes.data(), bytes.size()));
  expected += bytes;
  ASSERT_EQ(buffer.size(), expected.size());
  ASSERT_EQ(std::string(buffer.data(), buffer.size()), expected);
  ASSERT_EQ(buffer.data()[buffer.size()], '\0');
  ASSERT_GT(buffer.capacity(), buffer.size());
  ASSERT_EQ(buffer.capacity() % kStep, 0u);
}

struct ChunkCase {
  const char* name;
  std::vector<std::size_t> chunks;
};

class BodyBufferTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(BodyBufferTest, HoldsEveryByteZeroTerminated) {
  BodyBuffer buffer;
  std::string expected;
  for (std::size_t chunk : GetParam().chunks) AppendAndCheck(buffer, expected, chunk);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, BodyBufferTest,
    ::testing::Values(ChunkCase{"one_byte", {1}}, ChunkCase{"one_step_less_one", {kStep - 1}},
                      ChunkCase{"exactly_one_step", {kStep}}, ChunkCase{"step_and_one", {kStep + 1}},
                      ChunkCase{"two_halves_of_a_step", {kStep / 2, kStep / 2}},
                      ChunkCase{"filling_to_the_byte", {kStep - 1, 1, kStep - 1, 1}},
                      ChunkCase{"empty_chunks_between", {0, 100, 0, kStep, 0}},
                      // libcurl's usual chunk is 16384 bytes.
                      ChunkCase{"library_sized", {16384, 16384, 16384, 16384, 16384}},
                      ChunkCase{"uneven", {1, 8191, 8192, 8193, 3, 40000, 7}}),
    [](const ::testing::TestParamInfo<ChunkCase>& chunkCase) { return std::string(chunkCase.param.name); });

TEST(BodyBufferTest, EmptyBodyReadsAsEmptyText) {
  BodyBuffer buffer;
  EXPECT_STREQ(buffer.data(), "");
  EXPECT_EQ(buffer.size(), 0u);
  ASSERT_TRUE(buffer.Append("", 0));
  EXPECT_STREQ(buffer.data(), "");
}

TEST(BodyBufferTest, ManySmallChunksAreCopiedALogarithmicNumberOfTimes) {
  // 8 MiB in 1 KiB chunks: growing by one step each time would copy the
  // body a thousand times; doubling needs about ten new buffers.
  BodyBuffer buffer;
  const std::string chunk(1024, 'x');
  std::size_t grows = 0;
  for (int i = 0; i < 8 * 1024; ++i) {
    const std::size_t before = buffer.capacity();
    ASSERT_TRUE(buffer.Append(chunk.data(), chunk.size()));
    if (buffer.capacity() != before) ++grows;
  }
  EXPECT_EQ(buffer.size(), std::size_t{8} << 20);
  EXPECT_LE(grows, 12u);
  EXPECT_EQ(buffer.data()[buffer.size()], '\0');
}

TEST(BodyBufferTest, ChunkThatCannotFitIsRefusedAndChangesNothing) {
  BodyBuffer buffer;
  ASSERT_TRUE(buffer.Append("abc", 3));
  const char* data = buffer.data();
  // A size that would wrap the length or pass the limit is refused before
  // any allocation: nothing is read from the (short) data.
  for (std::size_t size : {std::numeric_limits<std::size_t>::max(),
                           std::numeric_limits<std::size_t>::max() - 2, kBodyLimit - 3, kBodyLimit}) {
    EXPECT_FALSE(buffer.Append("x", size)) << size;
    EXPECT_EQ(buffer.size(), 3u);
    EXPECT_EQ(buffer.data(), data);
    EXPECT_STREQ(buffer.data(), "abc");
  }
}

TEST(BodyBufferTest, WriteChunkTakesItemsOrNothing) {
  BodyBuffer buffer;
  const char data[] = "0123456789";
  EXPECT_EQ(buffer.WriteChunk(data, 1, 10), 10u);
  EXPECT_EQ(buffer.WriteChunk(data, 5, 2), 10u);
  EXPECT_EQ(buffer.WriteChunk(data, 0, 4), 0u);
  EXPECT_STREQ(buffer.data(), "01234567890123456789");
  // A product that wraps is refused, not taken modulo the word size.
  const std::size_t most = std::numeric_limits<std::size_t>::max();
  EXPECT_EQ(buffer.WriteChunk(data, 2, most / 2 + 1), 0u);
  EXPECT_EQ(buffer.WriteChunk(data, most, 2), 0u);
  EXPECT_EQ(buffer.size(), 20u);
}

}  // namespace
}  // namespace orvane
