// Base64 arrives from the page and the web service: any text must decode
// without a fault, and what the forgiving decoder accepts must be the Base64
// of what it returns.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/base64.h"

namespace {

// The text's data characters: white space and padding removed.
std::string DataCharacters(std::string_view text) {
  std::string data;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '=') data += c;
  }
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::uint8_t> bytes = orvane::Base64Decode(text);
  if (bytes.size() > size / 4 * 3 + 2) __builtin_trap();
  if (!bytes.empty()) {
    // Encoding the result gives the same data characters, except that the
    // last one may differ in the bits the decoder drops.
    const std::string given = DataCharacters(text);
    const std::string canonical = DataCharacters(orvane::Base64Encode(bytes));
    if (given.size() != canonical.size()) __builtin_trap();
    if (given.compare(0, given.size() - 1, canonical, 0, canonical.size() - 1) != 0) {
      __builtin_trap();
    }
  }
  // The input as bytes survives a round trip.
  const std::span<const std::uint8_t> input(data, size);
  const std::vector<std::uint8_t> back = orvane::Base64Decode(orvane::Base64Encode(input));
  if (back != std::vector<std::uint8_t>(input.begin(), input.end())) __builtin_trap();
  return 0;
}
