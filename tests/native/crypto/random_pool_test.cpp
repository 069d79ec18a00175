/*
 * Pins down RandomPool's exact output using OpenSSL's MD5 as the reference. Each mixed input's
 * digest is added into a 16-byte state as a big-endian number. Output blocks are the digests of
 * the state, then the state plus one, plus two and so on. Generate is refused until 512 bytes have
 * been mixed. The Seed tests inject calendar, clock and system-byte functions, with global read
 * counters, to rebuild the expected state step by step. They also check that seeding resets
 * earlier state, that a failing system source leaves the pool unseeded, and the 36-byte layout of
 * CurrentCalendarTime.
 */
#include "crypto/random_pool.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

#include "crypto/crypto_error.h"
#include "native/crypto/random_inputs.h"

namespace orvane {
namespace {

using Block = std::array<std::uint8_t, 16>;

// The reference MD5, so these tests do not lean on the one under test.
Block ReferenceMd5(std::span<const std::uint8_t> bytes) {
  Block digest{};
  // A null size pointer is accepted by EVP_Digest; MD5 fills all 16 bytes of the digest.
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr), 1);
  return digest;
}

// a + b as 128-bit big-endian numbers.
Block Add(const Block& a, const Block& b) {
  Block sum{};
  unsigned carry = 0;
  // Bytes are added from the last (least significant) to the first, and a carry out of byte 0 is
  // dropped, so sums wrap modulo 2^128. For example, ...00 ff plus 1 gives ...01 00.
  for (std::size_t i = 16; i-- > 0;) {
    carry += unsigned{a[i]} + b[i];
    sum[i] = static_cast<std::uint8_t>(carry);
    carry >>= 8;
  }
  return sum;
}

Block Plus(const Block& a, std::uint8_t n) {
  Block small{};
  // Putting n in the last byte and reusing Add lets the increment carry into earlier bytes.
  small[15] = n;
  return Add(a, small);
}

std::vector<std::uint8_t> Generated(RandomPool& pool, std::size_t count) {
  std::vector<std::uint8_t> out(count);
  EXPECT_EQ(pool.Generate(out), kCryptoOk);
  return out;
}

std::vector<std::uint8_t> Concatenated(std::initializer_list<Block> blocks) {
  std::vector<std::uint8_t> all;
  for (const Block& b : blocks) all.insert(all.end(), b.begin(), b.end());
  return all;
}

TEST(RandomPoolTest, RefusesToGenerateUntil512BytesHaveBeenMixedIn) {
  RandomPool pool;
  std::array<std::uint8_t, 8> out{};
  EXPECT_EQ(pool.bytesNeeded(), 512u);
  EXPECT_EQ(pool.Generate(out), kCryptoNeedRandom);
  pool.Mix(std::vector<std::uint8_t>(300, 1));
  pool.Mix(std::vector<std::uint8_t>(211, 2));
  // 300 + 211 = 511 bytes mixed, leaving 1 still needed.
  EXPECT_EQ(pool.bytesNeeded(), 1u);
  EXPECT_EQ(pool.Generate(out), kCryptoNeedRandom);
  pool.Mix(std::vector<std::uint8_t>(40, 3));  // more than needed: the count stops at zero
  EXPECT_EQ(pool.bytesNeeded(), 0u);
  EXPECT_EQ(pool.Generate(out), kCryptoOk);
}

TEST(RandomPoolTest, OutputBlocksAreTheDigestsOfTheStateCountingUp) {
  test::RandomInputs random;
  const std::vector<std::uint8_t> input = random.Bytes(512);
  RandomPool pool;
  pool.Mix(input);
  // A single Mix from a fresh pool leaves the state equal to the input's digest, so the pool's
  // state starts at zero.
  const Block state = ReferenceMd5(input);
  const std::vector<std::uint8_t> expected = Concatenated(
      {ReferenceMd5(state), ReferenceMd5(Plus(state, 1)), ReferenceMd5(Plus(state, 2))});

  // Handed out in pieces that straddle the blocks, the stream is the same.
  std::vector<std::uint8_t> stream = Generated(pool, 5);
  for (const std::size_t piece : {30u, 1u, 12u}) {
    const std::vector<std::uint8_t> more = Generated(pool, piece);
    stream.insert(stream.end(), more.begin(), more.end());
  }
  EXPECT_EQ(stream, expected);
}

TEST(RandomPoolTest, MixingAddsDigestsAsBigEndianNumbers) {
  test::RandomInputs random;
  const std::vector<std::uint8_t> first = random.Bytes(256);
  const std::vector<std::uint8_t> second = random.Bytes(256);
  RandomPool pool;
  pool.Mix(first);
  pool.Mix(second);
  const Block state = Add(ReferenceMd5(first), ReferenceMd5(second));
  EXPECT_EQ(Generated(pool, 16), Concatenated({ReferenceMd5(state)}));
}

TEST(RandomPoolTest, CountingUpCarriesAcrossTheStateBytes) {
  // Inputs are drawn until one leaves 0xff in the state's last byte, so the
  // first advance must carry into the byte before it.
  test::RandomInputs random;
  // Roughly one digest in 256 ends in 0xff, so 4096 attempts make failure very unlikely.
  for (int attempt = 0; attempt < 4096; ++attempt) {
    const std::vector<std::uint8_t> input = random.Bytes(512);
    const Block state = ReferenceMd5(input);
    if (state[15] != 0xff) continue;
    RandomPool pool;
    pool.Mix(input);
    // Without a carry out of byte 15, the second block would be the digest of the wrong number.
    EXPECT_EQ(Generated(pool, 32),
              Concatenated({ReferenceMd5(state), ReferenceMd5(Plus(state, 1))}));
    return;
  }
  FAIL() << "no input gave a digest ending in 0xff";
}

// Fixed stand-ins for the seeding sources.
int calendarReads = 0;
// These are globals shared by every Seed test, so each test that counts reads resets them first.
int clockReads = 0;

std::array<std::uint8_t, 36> FixedCalendar() {
  ++calendarReads;
  std::array<std::uint8_t, 36> time{};
  time.fill(0x24);
  return time;
}

std::uint32_t FixedClock() {
  ++clockReads;
  // The pool serializes this value little-endian, as rebuilt in the clock array below.
  return 0x01020304;
}

bool SystemBytesA(std::span<std::uint8_t> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0xa5});
  return true;
}

bool SystemBytesB(std::span<std::uint8_t> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0x5a});
  return true;
}

// Besides returning false, this zeroes the output, so a pool that ignored the result would still
// differ from one seeded with real bytes.
bool SystemFails(std::span<std::uint8_t> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  return false;
}

TEST(RandomPoolSeedTest, MixesClocksUntilSeededThenThirtyTwoSystemBytes) {
  calendarReads = clockReads = 0;
  RandomPool pool;
  ASSERT_TRUE(pool.Seed({FixedCalendar, FixedClock, SystemBytesA}));
  // Each clock is read once (a processor-clock read is a system call) and
  // mixed in every round: 40 bytes a round, 13 rounds reach 512.
  EXPECT_EQ(calendarReads, 1);
  EXPECT_EQ(clockReads, 1);

  // This extra call raises calendarReads, but the count was already checked.
  const std::array<std::uint8_t, 36> calendar = FixedCalendar();
  const std::array<std::uint8_t, 4> clock = {0x04, 0x03, 0x02, 0x01};  // little-endian
  std::array<std::uint8_t, 32> system{};
  SystemBytesA(system);
  Block state{};
  // Each round adds 36 + 4 = 40 bytes of input, so 13 rounds give 520, the first count at or above
  // 512; 12 rounds would give only 480.
  for (int round = 0; round < 13; ++round) {
    state = Add(state, ReferenceMd5(calendar));
    state = Add(state, ReferenceMd5(clock));
  }
  // The 32 system bytes are added once, after all clock rounds.
  state = Add(state, ReferenceMd5(system));
  EXPECT_EQ(Generated(pool, 16), Concatenated({ReferenceMd5(state)}));
}

TEST(RandomPoolSeedTest, SystemBytesMakeTheOutputUnguessableFromTheClocks) {
  // With the clocks the same, only the system's bytes tell two pools apart.
  RandomPool a;
  RandomPool b;
  RandomPool c;
  ASSERT_TRUE(a.Seed({FixedCalendar, FixedClock, SystemBytesA}));
  ASSERT_TRUE(b.Seed({FixedCalendar, FixedClock, SystemBytesA}));
  ASSERT_TRUE(c.Seed({FixedCalendar, FixedClock, SystemBytesB}));
  const std::vector<std::uint8_t> fromA = Generated(a, 32);
  EXPECT_EQ(fromA, Generated(b, 32));
  // The three pools share identical clocks, so this difference can come only from the system
  // bytes.
  EXPECT_NE(fromA, Generated(c, 32));
}

TEST(RandomPoolSeedTest, FailingSystemSourceLeavesThePoolUnseeded) {
  RandomPool pool;
  // The pool has already had 512 bytes, so a failed Seed must not fall back on what was mixed
  // before.
  pool.Mix(std::vector<std::uint8_t>(512, 7));  // seeded before
  EXPECT_FALSE(pool.Seed({FixedCalendar, FixedClock, SystemFails}));
  std::array<std::uint8_t, 4> out{};
  EXPECT_EQ(pool.Generate(out), kCryptoNeedRandom);
}

TEST(RandomPoolSeedTest, SeedingStartsAfresh) {
  RandomPool used;
  used.Mix(std::vector<std::uint8_t>(600, 9));
  // Seven bytes are taken, leaving a block half used. Matching a fresh pool afterwards shows that
  // Seed resets the state, the counter and any leftover output bytes.
  Generated(used, 7);
  ASSERT_TRUE(used.Seed({FixedCalendar, FixedClock, SystemBytesA}));
  RandomPool fresh;
  ASSERT_TRUE(fresh.Seed({FixedCalendar, FixedClock, SystemBytesA}));
  EXPECT_EQ(Generated(used, 40), Generated(fresh, 40));
}

TEST(RandomPoolSeedTest, RealSourcesGiveDifferentStreamsAtOnce) {
  RandomPool a;
  RandomPool b;
  // Seed with no arguments uses the real sources.
  ASSERT_TRUE(a.Seed());
  ASSERT_TRUE(b.Seed());
  EXPECT_NE(Generated(a, 32), Generated(b, 32));
}

std::uint32_t Field(const std::array<std::uint8_t, 36>& calendar, std::size_t index) {
  const std::uint8_t* p = calendar.data() + 4 * index;
  // Each field is a little-endian 32-bit value. p[3] is widened to 32 unsigned bits before the
  // shift by 24, while the lower bytes fit in int after promotion.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

TEST(RandomPoolSeedTest, CalendarTimeIsTheRunTimesBrokenDownUtcTime) {
  // Retried if the second turns between the two readings.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The time is read before the pool's calendar; if the seconds differ, the second turned
    // between the reads and the attempt is repeated.
    const std::time_t now = std::time(nullptr);
    const std::array<std::uint8_t, 36> calendar = CurrentCalendarTime();
    std::tm utc{};
    ASSERT_NE(gmtime_r(&now, &utc), nullptr);
    if (Field(calendar, 0) != static_cast<std::uint32_t>(utc.tm_sec)) continue;
    // The fields follow struct tm's order, and the ninth is tm_isdst, which gmtime_r sets to zero
    // for UTC.
    const int expected[9] = {utc.tm_sec,  utc.tm_min,  utc.tm_hour,
                             utc.tm_mday, utc.tm_mon,  utc.tm_year,
                             utc.tm_wday, utc.tm_yday, 0};
    for (std::size_t i = 0; i < 9; ++i) {
      EXPECT_EQ(Field(calendar, i), static_cast<std::uint32_t>(expected[i])) << "field " << i;
    }
    return;
  }
  FAIL() << "the clock never held still";
}

}  // namespace
}  // namespace orvane
