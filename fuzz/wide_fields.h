// Fuzz input read as UTF-16 text: two bytes a character, fields split at NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::fuzz {

// Low byte first, so both widths of wchar_t see characters beyond ASCII; an
// odd last byte is dropped. Always at least one field.
template <typename Text = std::wstring>
std::vector<Text> WideFields(const std::uint8_t* data, std::size_t size) {
  std::vector<Text> fields(1);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto c = static_cast<typename Text::value_type>(data[i] | (data[i + 1] << 8));
    if (c == 0) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The field at index, empty when there are fewer.
template <typename Text>
const Text& FieldAt(const std::vector<Text>& fields, std::size_t index) {
  static const Text kEmpty;
  return index < fields.size() ? fields[index] : kEmpty;
}

}  // namespace orvane::fuzz
