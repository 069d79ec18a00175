// Upper-case hexadecimal text of bytes, as the request signature is written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orvane {

// Two characters a byte, high nibble first, digits 0-9 and A-F; empty when
// memory runs out.
std::string HexUpper(std::span<const std::uint8_t> bytes);

}  // namespace orvane
