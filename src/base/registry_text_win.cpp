#include "base/registry_text_win.h"

#include <shlwapi.h>

#include <algorithm>
#include <vector>

namespace orvane {
namespace {

std::wstring TextOf(const std::vector<wchar_t>& buffer, DWORD bytes) {
  const std::size_t count = std::min<std::size_t>(bytes / sizeof(wchar_t), buffer.size());
  std::size_t length = 0;
  while (length < count && buffer[length] != L'\0') ++length;
  return std::wstring(buffer.data(), length);
}

}  // namespace

std::optional<std::wstring> ReadRegistryText(const RegistryQuery& query, RegistryTextBuffer buffer) {
  DWORD bytes = buffer.firstBytes;
  if (bytes == 0) {
    if (query(nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
    if (bytes == 0) return std::wstring();
  }
  // Zero-filled and one character longer, so the text always ends.
  std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
  LSTATUS status = query(data.data(), &bytes);
  if (status == ERROR_MORE_DATA && buffer.growOnMoreData) {
    data.assign(bytes / sizeof(wchar_t) + 2, L'\0');
    status = query(data.data(), &bytes);
  }
  if (status != ERROR_SUCCESS) return std::nullopt;
  return TextOf(data, bytes);
}

std::optional<std::wstring> ReadRegistryText(HKEY root, const wchar_t* subKey, const wchar_t* valueName,
                                             RegistryTextBuffer buffer) {
  return ReadRegistryText(
      [&](void* data, DWORD* bytes) {
        return static_cast<LSTATUS>(SHGetValueW(root, subKey, valueName, nullptr, data, bytes));
      },
      buffer);
}

}  // namespace orvane
