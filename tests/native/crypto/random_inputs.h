// Random test inputs from one seed per test, printed with any failure so the
// run can be repeated: ORVANE_TEST_SEED=<seed> chooses it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace orvane::test {

class RandomInputs {
 public:
  RandomInputs()
      : seed_(ChooseSeed()),
        engine_(seed_),
        trace_(__FILE__, __LINE__, "ORVANE_TEST_SEED=" + std::to_string(seed_)) {}

  std::size_t Size(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(engine_);
  }

  std::vector<std::uint8_t> Bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::uniform_int_distribution<unsigned> byte(0, 255);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(engine_));
    return bytes;
  }

  std::uint8_t Byte() { return Bytes(1)[0]; }

 private:
  static std::uint32_t ChooseSeed() {
    if (const char* chosen = std::getenv("ORVANE_TEST_SEED")) {
      return static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10));
    }
    return std::random_device{}();
  }

  std::uint32_t seed_;
  std::mt19937 engine_;
  testing::ScopedTrace trace_;
};

}  // namespace orvane::test
