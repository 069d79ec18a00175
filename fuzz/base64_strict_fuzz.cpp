// The strict decoder reads the campaign document from the CDN: any text must
// decode without a fault, to whole groups or to nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "crypto/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::uint8_t> bytes = orvane::Base64DecodeStrict(text);
  if (!bytes.empty()) {
    if (size % 4 != 0) __builtin_trap();
    // Three bytes a group, less one for each "=".
    std::size_t padding = 0;
    for (const char c : text) padding += c == '=' ? 1 : 0;
    if (bytes.size() != size / 4 * 3 - padding) __builtin_trap();
    // Padded only at the end, the text is ordinary Base64: the forgiving
    // decoder must agree.
    const std::size_t firstPad = text.find('=');
    if ((firstPad == std::string_view::npos || firstPad >= size - 2) &&
        orvane::Base64Decode(text) != bytes) {
      __builtin_trap();
    }
  }
  const std::span<const std::uint8_t> input(data, size);
  if (size > 0) {
    const std::vector<std::uint8_t> back = orvane::Base64DecodeStrict(orvane::Base64Encode(input));
    if (back != std::vector<std::uint8_t>(input.begin(), input.end())) __builtin_trap();
  }
  return 0;
}
