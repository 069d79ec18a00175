// Modular exponentiation of unsigned big-endian numbers, for the public-key
// operation: moduli up to 2048 bits, odd, through Montgomery multiplication.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

inline constexpr std::size_t kMaxModulusBytes = 256;

enum class PowerModResult {
  kOk,
  kBaseNotBelowModulus,
  // Even, below 3, or wider than kMaxModulusBytes; or out is too short for it.
  kUnusableModulus,
};

// out = base^exponent mod modulus, written big-endian and left-padded with
// zeros to all of out. All inputs are big-endian and may carry leading zero
// bytes. Nothing is written unless the result is kOk. The exponent is
// treated as public: the time taken depends on its bits.
PowerModResult PowerMod(std::span<const std::uint8_t> base, std::span<const std::uint8_t> exponent,
                        std::span<const std::uint8_t> modulus, std::span<std::uint8_t> out);

// The same with 32-bit words whatever the target: the arithmetic the 32-bit
// Windows build runs, so that it is checked natively too.
PowerModResult PowerModNarrow(std::span<const std::uint8_t> base,
                              std::span<const std::uint8_t> exponent,
                              std::span<const std::uint8_t> modulus, std::span<std::uint8_t> out);

}  // namespace orvane
