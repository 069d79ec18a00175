#include "campaign/shortcut_file_name.h"

#include "base/plain_file_name.h"

namespace orvane {
namespace {

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameLetters(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// Windows opens a device, not a file, for these stems whatever follows the
// first dot, and ignores blanks between the stem and that dot.
bool NamesDevice(std::wstring_view name) {
  std::wstring_view stem = name.substr(0, name.find(L'.'));
  while (!stem.empty() && stem.back() == L' ') stem.remove_suffix(1);
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (SameLetters(stem, device)) return true;
  }
  if (stem.size() != 4) return false;
  const std::wstring_view prefix = stem.substr(0, 3);
  if (!SameLetters(prefix, L"COM") && !SameLetters(prefix, L"LPT")) return false;
  // The superscript digits count too.
  const wchar_t digit = stem[3];
  return (digit >= L'1' && digit <= L'9') || digit == 0x00B9 || digit == 0x00B2 || digit == 0x00B3;
}

}  // namespace

std::wstring ShortcutFileName(std::wstring_view name) {
  if (!IsPlainFileName(name) || NamesDevice(name)) return {};
  constexpr std::wstring_view kExtension = L".lnk";
  std::wstring file(name);
  if (name.size() < kExtension.size() || !SameLetters(name.substr(name.size() - kExtension.size()), kExtension)) {
    file += kExtension;
  }
  return file;
}

}  // namespace orvane
