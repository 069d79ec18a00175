// The MD5 digest (RFC 1321): the request signature and the random pool's
// mixing function.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvane {

inline constexpr std::size_t kMd5DigestBytes = 16;
using Md5Digest = std::array<std::uint8_t, kMd5DigestBytes>;

Md5Digest Md5(std::span<const std::uint8_t> bytes);
// The text's bytes as they are, without a terminating zero.
Md5Digest Md5(std::string_view text);

}  // namespace orvane
