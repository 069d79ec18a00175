// Names and paths the page gives for files and registry places: whatever the
// text, a shortcut's file stays one plain name in the folder it is put in,
// a path counts as inside a folder only by whole elements, and a registry
// root is named only by one of its names.
//
// The input is UTF-16 text split at NUL: a name or path, then a folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/plain_file_name.h"
#include "base/utf_convert.h"
#include "bridge/registry_root.h"
#include "campaign/shortcut_file_name.h"
#include "suite/folder_containment.h"
#include "suite/suite_path.h"
#include "wide_fields.h"

namespace {

bool HasAnyOf(const std::wstring& text, std::wstring_view characters) {
  return text.find_first_of(characters) != std::wstring::npos;
}

std::wstring AsciiUpper(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return text;
}

void CheckShortcutName(const std::wstring& name) {
  const std::wstring file = orvane::ShortcutFileName(name);
  if (file.empty()) return;
  if (!orvane::IsPlainFileName(name)) __builtin_trap();
  if (file.compare(0, name.size(), name) != 0 || file.size() > name.size() + 4) __builtin_trap();
  if (AsciiUpper(file.substr(file.size() - 4)) != L".LNK") __builtin_trap();
  if (HasAnyOf(file, L"\\/:*?\"<>|")) __builtin_trap();
  if (std::any_of(file.begin(), file.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; })) __builtin_trap();
  // A name that already ends in ".lnk" keeps it, and so stays as it is.
  if (file.size() <= 200 && orvane::ShortcutFileName(file) != file) __builtin_trap();
}

void CheckContainment(const std::wstring& path, const std::wstring& folder) {
  if (!orvane::IsInsideFolder(path, folder)) return;
  std::wstring_view base(folder);
  while (!base.empty() && base.back() == L'\\') base.remove_suffix(1);
  // Strictly inside, at an element's border, with no way back up.
  if (path.size() <= base.size() + 1 || path[base.size()] != L'\\') __builtin_trap();
  if (path.find(L"\\..\\") != std::wstring::npos || path.ends_with(L"\\..")) __builtin_trap();
  // The folder named with or without a final backslash, in any ASCII case.
  if (!orvane::IsInsideFolder(path, std::wstring(base) + L"\\")) __builtin_trap();
  if (!orvane::IsInsideFolder(AsciiUpper(path), AsciiUpper(folder))) __builtin_trap();
}

void CheckSuitePath(const std::wstring& path, const std::wstring& folder) {
  const auto replaced = orvane::ReplaceSuitePrefix(path, folder);
  if (!replaced) {
    // Refused only for a path that needs a suite where there is none.
    if (!folder.empty() || path.size() < orvane::kSuitePathPrefix.size()) __builtin_trap();
    return;
  }
  // The part after the prefix is kept as given.
  if (!replaced->ends_with(path.substr(std::min(path.size(), orvane::kSuitePathPrefix.size())))) __builtin_trap();
  if (*replaced != path && !replaced->starts_with(folder)) __builtin_trap();
}

void CheckRegistryRoot(const std::wstring& name) {
  const auto root = orvane::ParseRegistryRootName(orvane::ToPageText(name));
  if (!root) return;
  if (!name.starts_with(L"HK") && !name.starts_with(L"hk") && !name.starts_with(L"Hk") && !name.starts_with(L"hK"))
    __builtin_trap();
  if (orvane::ParseRegistryRootName(orvane::ToPageText(AsciiUpper(name))) != root) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = orvane::fuzz::WideFields(data, size);
  const std::wstring& text = orvane::fuzz::FieldAt(fields, 0);
  const std::wstring& folder = orvane::fuzz::FieldAt(fields, 1);
  CheckShortcutName(text);
  CheckContainment(text, folder);
  CheckSuitePath(text, folder);
  CheckRegistryRoot(text);
  return 0;
}
