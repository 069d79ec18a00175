// Version texts come from the suite's registry values, its theme files'
// last bytes and the runtime's folder names: any text must compare without a
// fault, and the comparisons must be orders (equal to itself, the answer
// turned round when the sides are).
//
// The first byte is the theme reader's capacity; the rest is both the theme
// file's tail as bytes and, as UTF-16 text split at NUL, two versions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/version_text.h"
#include "browser/dotted_version.h"
#include "suite/theme_marker.h"
#include "wide_fields.h"

namespace {

int Sign(long value) { return (value > 0) - (value < 0); }

void CheckVersions(const std::wstring& a, const std::wstring& b) {
  if (orvane::CompareVersions(a, a) != 0) __builtin_trap();
  const int forward = orvane::CompareVersions(a, b);
  if (forward != -orvane::CompareVersions(b, a)) __builtin_trap();
  // Texts that read as the same fields are equal versions.
  if (!a.empty() && !b.empty() &&
      (forward == 0) != (orvane::ParseVersionText(a) == orvane::ParseVersionText(b))) {
    __builtin_trap();
  }

  if (orvane::CompareDottedVersions(a, a) != 0) __builtin_trap();
  if (Sign(orvane::CompareDottedVersions(a, b)) != -Sign(orvane::CompareDottedVersions(b, a))) __builtin_trap();
  // A further piece makes a version newer than the same text without it.
  if (a.size() < 64 && !a.empty() && a.back() != L'.' &&
      orvane::CompareDottedVersions(a + L".1", a) <= 0) {
    __builtin_trap();
  }
}

void CheckTheme(std::string_view tail, std::size_t capacity) {
  const auto version = orvane::FindThemeVersion(tail, capacity);
  if (!version) return;
  if (version->size() >= capacity || version->find(L'"') != std::wstring::npos) __builtin_trap();
  // The version is the bytes between the marker and the quote, one byte a character.
  std::string bytes;
  for (const wchar_t c : *version) {
    if (c < 0 || c > 0xFF) __builtin_trap();
    bytes += static_cast<char>(c);
  }
  if (tail.find("<!--Velskin ver=\"" + bytes + "\"") == std::string_view::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto fields = orvane::fuzz::WideFields(data + 1, size - 1);
  CheckVersions(orvane::fuzz::FieldAt(fields, 0), orvane::fuzz::FieldAt(fields, 1));
  CheckTheme(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), data[0]);
  return 0;
}
