#include "base/version_text.h"

#include <cwctype>

namespace orvane {
namespace {

// One signed decimal field at the front of text, as a formatted 16-bit read
// takes it: leading white space, an optional sign, at least one digit.
bool ReadField(std::wstring_view& text, std::uint16_t& field) {
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(static_cast<std::wint_t>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  const std::size_t digitsStart = i;
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = (value * 10u + static_cast<std::uint32_t>(text[i] - L'0')) & 0xFFFFu;
  }
  if (i == digitsStart) return false;
  if (negative) value = (0x10000u - value) & 0xFFFFu;
  field = static_cast<std::uint16_t>(value);
  text.remove_prefix(i);
  return true;
}

}  // namespace

VersionFields ParseVersionText(std::wstring_view text) {
  VersionFields fields{};
  for (std::size_t n = 0; n < fields.size(); ++n) {
    if (n > 0) {
      if (text.empty() || text.front() != L'.') break;
      text.remove_prefix(1);
    }
    if (!ReadField(text, fields[n])) break;
  }
  return fields;
}

int CompareVersions(std::wstring_view a, std::wstring_view b) {
  if (a.empty() || b.empty()) return 0;
  const VersionFields left = ParseVersionText(a);
  const VersionFields right = ParseVersionText(b);
  for (std::size_t n = 0; n < left.size(); ++n) {
    if (left[n] != right[n]) return left[n] < right[n] ? -1 : 1;
  }
  return 0;
}

}  // namespace orvane
