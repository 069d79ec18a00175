/*
 * Opens or creates registry keys into RegistryKey owners and reads string and DWORD values from an
 * open key. String reads go through ReadRegistryText, which sizes the buffer and ends the text.
 */
#include "base/registry_key_win.h"

#include "base/registry_text_win.h"

namespace orvane {

RegistryKey OpenRegistryKey(HKEY root, const wchar_t* subKey, REGSAM access) {
  HKEY opened = nullptr;
  // Any failure becomes an empty owner; the status is dropped.
  if (RegOpenKeyExW(root, subKey, 0, access, &opened) != ERROR_SUCCESS) return RegistryKey();
  return RegistryKey(opened);
}

RegistryKey CreateRegistryKey(HKEY root, const wchar_t* subKey, REGSAM access) {
  HKEY created = nullptr;
  // No class, no options, default security; the disposition is not asked, so a new key and an
  // existing one look alike.
  if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, access, nullptr, &created, nullptr) != ERROR_SUCCESS) {
    return RegistryKey();
  }
  return RegistryKey(created);
}

std::optional<std::wstring> ReadRegistryString(HKEY key, const wchar_t* valueName, DWORD maxBytes,
                                               bool growOnMoreData) {
  // maxBytes 0 would make ReadRegistryText ask the size first; this reader refuses it instead.
  if (!key || maxBytes == 0) return std::nullopt;
  return ReadRegistryText(
      [&](void* data, DWORD* bytes) {
        // The value's type is not asked, so any type is read as text.
        return RegQueryValueExW(key, valueName, nullptr, nullptr, static_cast<BYTE*>(data), bytes);
      },
      {maxBytes, growOnMoreData});
}

std::optional<DWORD> ReadRegistryDword(HKEY key, const wchar_t* valueName) {
  if (!key) return std::nullopt;
  DWORD value = 0;
  DWORD bytes = sizeof(value);
  DWORD type = 0;
  // Both the query and the type must succeed: a value longer than four bytes or of another type,
  // REG_DWORD_BIG_ENDIAN included, is absent.
  if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_DWORD) {
    return std::nullopt;
  }
  return value;
}

}  // namespace orvane
