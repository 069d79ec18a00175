// Registry values are written by whoever can write the key (the page's
// ReadRegSZ names any value; the browser's install records are the
// installer's): whatever the data, its size and how it changes between
// queries, the reader never offers the registry more room than its buffer
// has, and answers the value's text up to its first zero.
//
// The first byte picks the reader's buffer rule and what the registry does
// on the second query; the next two give the first buffer's bytes; the rest
// is the value's data, and after a byte 0xFF the data it has by the second
// query, as if another program had written it meanwhile.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/registry_text.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The text a reader may answer for data: its code units up to the first zero.
std::u16string TextOfData(const Bytes& data) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t mode = input[0];
  orvane::RegistryTextBuffer buffer;
  buffer.firstBytes = static_cast<std::uint32_t>(input[1] | input[2] << 8) % 4096;
  buffer.growOnMoreData = (mode & 1) != 0;
  const bool failsLater = (mode & 2) != 0;

  const std::uint8_t* rest = input + 3;
  const std::uint8_t* end = input + size;
  const std::uint8_t* mark = std::find(rest, end, std::uint8_t{0xFF});
  const Bytes first(rest, mark);
  const Bytes later = mark == end ? first : Bytes(mark + 1, end);

  int queries = 0;
  const auto query = [&](void* data, std::uint32_t* bytes) {
    const Bytes& value = queries++ == 0 ? first : later;
    if (queries > 1 && failsLater) return orvane::RegistryQueryStatus::kFailed;
    const auto needed = static_cast<std::uint32_t>(value.size());
    if (!data) {
      *bytes = needed;
      return orvane::RegistryQueryStatus::kRead;
    }
    if (*bytes < needed) {
      *bytes = needed;
      return orvane::RegistryQueryStatus::kMoreData;
    }
    // Writes all the room offered, as a registry may: AddressSanitizer
    // catches a reader that offers more than it has.
    auto* out = static_cast<std::uint8_t*>(data);
    std::memset(out, 0xAA, *bytes);
    if (!value.empty()) std::memcpy(out, value.data(), value.size());
    *bytes = needed;
    return orvane::RegistryQueryStatus::kRead;
  };

  const std::optional<std::u16string> text = orvane::ReadRegistryText(query, buffer);
  if (queries > 3) __builtin_trap();
  if (!text) return 0;
  // The text is the last data read, up to its first zero.
  const std::u16string readFirst = TextOfData(first);
  const std::u16string readLater = TextOfData(later);
  if (*text != readFirst && *text != readLater) __builtin_trap();
  return 0;
}
