#include "crypto/hex.h"

#include <new>

namespace orvane {

std::string HexUpper(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  try {
    std::string text(2 * bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      text[2 * i] = kDigits[bytes[i] >> 4];
      text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return text;
  } catch (const std::bad_alloc&) {
    return {};  // out of memory: an empty result, like any other failure
  }
}

}  // namespace orvane
