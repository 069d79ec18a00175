/*
 * Windows adapters for the portable reader: a lambda carries DWORD sizes both ways and maps
 * LSTATUS codes to RegistryQueryStatus, and the UTF-16 result goes through FromPageText.
 */
#include "base/registry_text_win.h"

#include <shlwapi.h>

#include "base/utf_convert.h"

namespace orvane {

std::optional<std::wstring> ReadRegistryText(const RegistryQuery& query, RegistryTextBuffer buffer) {
  const std::optional<std::u16string> text = ReadRegistryText(
      [&](void* data, std::uint32_t* bytes) {
        DWORD size = *bytes;
        const LSTATUS status = query(data, &size);
        *bytes = size;
        // Only ERROR_MORE_DATA can lead to the resized read; every other error becomes kFailed.
        if (status == ERROR_SUCCESS) return RegistryQueryStatus::kRead;
        return status == ERROR_MORE_DATA ? RegistryQueryStatus::kMoreData : RegistryQueryStatus::kFailed;
      },
      buffer);
  if (!text) return std::nullopt;
  // The UTF-16 text becomes a wide string through FromPageText.
  return FromPageText(*text);
}

std::optional<std::wstring> ReadRegistryText(HKEY root, const wchar_t* subKey, const wchar_t* valueName,
                                             RegistryTextBuffer buffer) {
  return ReadRegistryText(
      [&](void* data, DWORD* bytes) {
        // SHGetValueW opens root\subKey for each call, so each attempt opens the key again; the
        // type pointer is null, so the type is not checked.
        return static_cast<LSTATUS>(SHGetValueW(root, subKey, valueName, nullptr, data, bytes));
      },
      buffer);
}

}  // namespace orvane
