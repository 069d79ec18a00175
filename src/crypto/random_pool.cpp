#include "crypto/random_pool.h"

#include <chrono>
#include <ctime>

#include "base/byte_order.h"
#include "crypto/crypto_error.h"
#include "crypto/md5.h"
#include "crypto/secure_wipe.h"

namespace orvane {

std::array<std::uint8_t, 36> CurrentCalendarTime() {
  // Broken down with <chrono> rather than gmtime, which is not safe to call
  // from two threads everywhere.
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto today = floor<days>(now);
  const year_month_day date{today};
  const hh_mm_ss clock{floor<seconds>(now - today)};
  const auto newYear = sys_days{date.year() / January / 1};
  const int fields[9] = {
      static_cast<int>(clock.seconds().count()),
      static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.hours().count()),
      static_cast<int>(static_cast<unsigned>(date.day())),
      static_cast<int>(static_cast<unsigned>(date.month())) - 1,
      static_cast<int>(date.year()) - 1900,
      static_cast<int>(weekday{today}.c_encoding()),
      static_cast<int>((today - newYear).count()),
      0,  // UTC has no daylight saving
  };
  std::array<std::uint8_t, 36> bytes{};
  for (std::size_t i = 0; i < 9; ++i) {
    WriteLittle32(bytes.data() + 4 * i, static_cast<std::uint32_t>(fields[i]));
  }
  return bytes;
}

std::uint32_t CurrentProcessorClock() {
  return static_cast<std::uint32_t>(static_cast<unsigned long long>(std::clock()));
}

RandomPool::~RandomPool() { Clear(); }

void RandomPool::Clear() {
  SecureWipe(std::span(state_));
  SecureWipe(std::span(output_));
  outputAvailable_ = 0;
  bytesNeeded_ = kSeedBytesNeeded;
}

bool RandomPool::Seed(const RandomSeedSources& sources) {
  Clear();
  std::array<std::uint8_t, kSystemSeedBytes> system{};
  if (!sources.systemRandom(system)) {
    SecureWipe(std::span(system));
    return false;
  }
  // Both clocks are read once and mixed in each round: within one seeding
  // they give the same values again (the calendar counts seconds) or their
  // neighbours, and a read of the processor clock is a system call of about
  // half a microsecond on Linux. The same input gives the same digest, so
  // each is computed once.
  std::array<std::uint8_t, 4> clock{};
  WriteLittle32(clock.data(), sources.processorClock());
  const std::array<std::uint8_t, 36> calendar = sources.calendarTime();
  const Md5Digest calendarDigest = Md5(calendar);
  const Md5Digest clockDigest = Md5(clock);
  while (bytesNeeded_ > 0) {
    MixDigest(calendarDigest, calendar.size());
    MixDigest(clockDigest, clock.size());
  }
  Mix(system);
  SecureWipe(std::span(system));
  return true;
}

void RandomPool::Mix(std::span<const std::uint8_t> input) {
  Md5Digest digest = Md5(input);
  MixDigest(digest, input.size());
  SecureWipe(std::span(digest));
}

void RandomPool::MixDigest(const Md5Digest& digest, std::size_t inputSize) {
  unsigned carry = 0;
  for (std::size_t i = state_.size(); i-- > 0;) {
    const unsigned sum = state_[i] + digest[i] + carry;
    state_[i] = static_cast<std::uint8_t>(sum);
    carry = sum >> 8;
  }
  bytesNeeded_ = inputSize >= bytesNeeded_ ? 0 : bytesNeeded_ - inputSize;
}

void RandomPool::NextOutputBlock() {
  output_ = Md5(state_);
  outputAvailable_ = output_.size();
  // Advance the state as a big-endian counter, so successive blocks differ.
  for (std::size_t i = state_.size(); i-- > 0;) {
    if (++state_[i] != 0) break;
  }
}

int RandomPool::Generate(std::span<std::uint8_t> out) {
  if (bytesNeeded_ > 0) return kCryptoNeedRandom;
  for (std::uint8_t& byte : out) {
    if (outputAvailable_ == 0) NextOutputBlock();
    byte = output_[output_.size() - outputAvailable_--];
  }
  return kCryptoOk;
}

}  // namespace orvane
