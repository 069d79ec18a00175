// The generator of the random bytes in PKCS#1 padding: a 16-byte state fed
// through MD5, seeded from the clocks and the system's random source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "crypto/md5.h"
#include "crypto/os_random.h"

namespace orvane {

// The broken-down UTC time as the C run time's 36-byte calendar structure
// lays it out: nine 32-bit little-endian fields, tm_sec to tm_isdst.
std::array<std::uint8_t, 36> CurrentCalendarTime();
// The C run time's processor clock, low 32 bits.
std::uint32_t CurrentProcessorClock();

// Where seeding draws from. Tests replace them; the program keeps the
// defaults.
struct RandomSeedSources {
  std::array<std::uint8_t, 36> (*calendarTime)() = CurrentCalendarTime;
  std::uint32_t (*processorClock)() = CurrentProcessorClock;
  bool (*systemRandom)(std::span<std::uint8_t>) = ReadOsRandom;
};

class RandomPool {
 public:
  static constexpr std::size_t kSeedBytesNeeded = 512;
  static constexpr std::size_t kSystemSeedBytes = 32;

  RandomPool() = default;
  RandomPool(const RandomPool&) = delete;
  RandomPool& operator=(const RandomPool&) = delete;
  ~RandomPool();

  // Starts afresh and mixes in the calendar time and the processor clock
  // until 512 bytes have gone in, then 32 bytes of the system's random
  // source: the clocks alone are guessable. False, with the pool left
  // unseeded, when the system source fails.
  bool Seed(const RandomSeedSources& sources = {});

  // Adds MD5(input) to the state as big-endian numbers and counts the input
  // towards the bytes still needed.
  void Mix(std::span<const std::uint8_t> input);
  // Adds an input's digest to the state and counts the input's bytes.
  void MixDigest(const Md5Digest& digest, std::size_t inputSize);

  // Fills out from successive blocks MD5(state), the state counting up by
  // one after each; or returns kCryptoNeedRandom while the pool is not
  // seeded.
  int Generate(std::span<std::uint8_t> out);

  std::size_t bytesNeeded() const { return bytesNeeded_; }

 private:
  void Clear();
  void NextOutputBlock();

  std::size_t bytesNeeded_ = kSeedBytesNeeded;
  std::array<std::uint8_t, 16> state_{};
  std::array<std::uint8_t, 16> output_{};
  std::size_t outputAvailable_ = 0;
};

}  // namespace orvane
