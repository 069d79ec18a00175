#include "base/registry_key_win.h"

#include <algorithm>
#include <vector>

namespace orvane {
namespace {

// Registry data need not end in a zero: the text ends at the first zero or
// at the end of what was read, whichever comes first.
std::wstring TextOf(const std::vector<wchar_t>& buffer, DWORD bytes) {
  const std::size_t count = std::min<std::size_t>(bytes / sizeof(wchar_t), buffer.size());
  std::size_t length = 0;
  while (length < count && buffer[length] != L'\0') ++length;
  return std::wstring(buffer.data(), length);
}

}  // namespace

RegistryKey RegistryKey::Open(HKEY root, const wchar_t* subKey, REGSAM access) {
  RegistryKey key;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, access, &opened) == ERROR_SUCCESS) key.key_ = opened;
  return key;
}

std::optional<std::wstring> RegistryKey::ReadString(const wchar_t* valueName, DWORD maxBytes,
                                                    bool growOnMoreData) const {
  if (!key_) return std::nullopt;
  std::vector<wchar_t> buffer(maxBytes / sizeof(wchar_t) + 1, L'\0');
  DWORD bytes = maxBytes;
  LSTATUS status = RegQueryValueExW(key_, valueName, nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(buffer.data()), &bytes);
  if (status == ERROR_MORE_DATA && growOnMoreData) {
    buffer.assign(bytes / sizeof(wchar_t) + 2, L'\0');
    DWORD grown = bytes;
    status = RegQueryValueExW(key_, valueName, nullptr, nullptr,
                              reinterpret_cast<BYTE*>(buffer.data()), &grown);
    bytes = grown;
  }
  if (status != ERROR_SUCCESS) return std::nullopt;
  return TextOf(buffer, bytes);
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
