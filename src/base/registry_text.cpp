/*
 * The portable core of reading registry text. The query is called once for the size when
 * firstBytes is 0, once to read, and once more at most when the value outgrew the buffer; TextOf
 * then ends the text at its first zero.
 */
#include "base/registry_text.h"

#include <algorithm>
#include <vector>

namespace orvane {
namespace {

std::u16string TextOf(const std::vector<char16_t>& buffer, std::uint32_t bytes) {
  // An odd byte count drops its last byte, and the count never passes the buffer.
  const std::size_t count = std::min<std::size_t>(bytes / sizeof(char16_t), buffer.size());
  std::size_t length = 0;
  while (length < count && buffer[length] != u'\0') ++length;
  return std::u16string(buffer.data(), length);
}

}  // namespace

std::optional<std::u16string> ReadRegistryText(const RegistryTextQuery& query, RegistryTextBuffer buffer) {
  std::uint32_t bytes = buffer.firstBytes;
  if (bytes == 0) {
    if (query(nullptr, &bytes) != RegistryQueryStatus::kRead) return std::nullopt;
    // A reported size of 0 is an empty text, not an absent one.
    if (bytes == 0) return std::u16string();
  }
  // Zero-filled and one character longer, so the text always ends.
  std::vector<char16_t> data(bytes / sizeof(char16_t) + 1, u'\0');
  RegistryQueryStatus status = query(data.data(), &bytes);
  if (status == RegistryQueryStatus::kMoreData && buffer.growOnMoreData) {
    // The reported size plus two characters: 11 bytes give 7 zeroed characters.
    data.assign(bytes / sizeof(char16_t) + 2, u'\0');
    status = query(data.data(), &bytes);
  }
  // A second kMoreData, from a value that grew again, counts as absent.
  if (status != RegistryQueryStatus::kRead) return std::nullopt;
  return TextOf(data, bytes);
}

}  // namespace orvane
