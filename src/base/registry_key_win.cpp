#include "base/registry_key_win.h"

#include "base/registry_text_win.h"

namespace orvane {

RegistryKey RegistryKey::Open(HKEY root, const wchar_t* subKey, REGSAM access) {
  RegistryKey key;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, access, &opened) == ERROR_SUCCESS) key.key_ = opened;
  return key;
}

std::optional<std::wstring> RegistryKey::ReadString(const wchar_t* valueName, DWORD maxBytes,
                                                    bool growOnMoreData) const {
  if (!key_ || maxBytes == 0) return std::nullopt;
  return ReadRegistryText(
      [&](void* data, DWORD* bytes) {
        return RegQueryValueExW(key_, valueName, nullptr, nullptr, static_cast<BYTE*>(data), bytes);
      },
      {maxBytes, growOnMoreData});
}

std::optional<DWORD> RegistryKey::ReadDword(const wchar_t* valueName) const {
  if (!key_) return std::nullopt;
  DWORD value = 0;
  DWORD bytes = sizeof(value);
  DWORD type = 0;
  if (RegQueryValueExW(key_, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_DWORD) {
    return std::nullopt;
  }
  return value;
}

}  // namespace orvane
