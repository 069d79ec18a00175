// Reading a registry value as text: one rule for every reader in the program.
// The data need not end in a zero and its type is not examined; the text ends
// at the first zero or at the end of what was read. The readers differ only
// in how large a buffer they try first and whether a larger value is read
// again at its own size.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvane {

struct RegistryTextBuffer {
  // Bytes of the first attempt; 0 asks the value's size first and reads it whole.
  std::uint32_t firstBytes = 0;
  // A value larger than firstBytes is read once more at its reported size;
  // without, it counts as absent.
  bool growOnMoreData = true;
};

// What one query of a value answered: read, too large for the buffer given
// (the size it needs is reported), or anything else.
enum class RegistryQueryStatus { kRead, kMoreData, kFailed };

// One query of the value into data (null: only its size) of *bytes bytes,
// updating *bytes as the registry does.
using RegistryTextQuery = std::function<RegistryQueryStatus(void* data, std::uint32_t* bytes)>;

// The value's text in UTF-16 code units, as the registry keeps it; nothing
// when it cannot be read.
std::optional<std::u16string> ReadRegistryText(const RegistryTextQuery& query, RegistryTextBuffer buffer);

}  // namespace orvane
