// An open registry key, and opening, creating and reading values of one.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "base/unique_handle.h"

namespace orvane {

struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle key) { RegCloseKey(key); }
};

using RegistryKey = UniqueHandle<RegistryKeyTraits>;

// The key opened with the given access, or an empty owner.
RegistryKey OpenRegistryKey(HKEY root, const wchar_t* subKey, REGSAM access = KEY_READ);

// The key opened with the given access, made first when it is missing; or an
// empty owner.
RegistryKey CreateRegistryKey(HKEY root, const wchar_t* subKey, REGSAM access);

// The value's data as text, up to its first zero, read into a buffer of
// maxBytes zero-filled bytes. With growOnMoreData a larger value is read
// again into a buffer of its own size; without, it counts as absent.
std::optional<std::wstring> ReadRegistryString(HKEY key, const wchar_t* valueName, DWORD maxBytes,
                                               bool growOnMoreData = false);

// The value when it is a REG_DWORD.
std::optional<DWORD> ReadRegistryDword(HKEY key, const wchar_t* valueName);

}  // namespace orvane
