// The key bundle: the AES key and IV of one exchange with the web service,
// as the JSON text that travels sealed under the bridge key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "crypto/secure_bytes.h"

namespace orvane {

inline constexpr std::size_t kExchangeKeyBytes = 16;
using ExchangeKey = std::array<std::uint8_t, kExchangeKeyBytes>;

// {"key":"<Base64 of key>", "iv":"<Base64 of iv>"}, with exactly that
// spacing: the service compares nothing but reads the two members, and the
// form stays the one it has always received. Empty when memory runs out.
SecureBytes FormatKeyBundle(const ExchangeKey& key, const ExchangeKey& iv);

// Reads a bundle the service sealed: a JSON object whose string members
// "key" and "iv" (the last of each name) hold the Base64 of exactly 16 bytes
// each. False, with key and iv wiped, for anything else.
bool ReadKeyBundle(std::span<const std::uint8_t> bundle, ExchangeKey& key, ExchangeKey& iv);

}  // namespace orvane
