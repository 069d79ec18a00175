// The operating system's cryptographic random source: the system generator
// on Windows, getrandom elsewhere.
#pragma once

#include <cstdint>
#include <span>

namespace orvane {

// Fills all of out; false when the system could not.
bool ReadOsRandom(std::span<std::uint8_t> out);

}  // namespace orvane
