#include "suite/update_config_win.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "base/registry_key_win.h"
#include "suite/suite_folder_win.h"

namespace orvane {
namespace {

constexpr wchar_t kRecordsKey[] = L"SOFTWARE\\VelSafe\\Updrift\\updatecfg";

std::size_t ReadFromRegistry(const wchar_t* section, const wchar_t* valueName, wchar_t* output,
                             std::size_t capacity) {
  wchar_t key[MAX_PATH] = {};
  if (std::swprintf(key, MAX_PATH, L"%ls\\%ls", kRecordsKey, section) < 0) return 0;
  const RegistryKey record = OpenRegistryKey(HKEY_LOCAL_MACHINE, key, KEY_READ | KEY_WOW64_32KEY);
  if (!record) return 0;
  DWORD bytes = static_cast<DWORD>(capacity * sizeof(wchar_t));
  if (RegQueryValueExW(record.get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(output),
                       &bytes) != ERROR_SUCCESS) {
    output[0] = L'\0';
    return 0;
  }
  // A value that fills the buffer exactly carries no zero of its own.
  const std::size_t characters = bytes / sizeof(wchar_t);
  output[characters < capacity ? characters : capacity - 1] = L'\0';
  return bytes;
}

}  // namespace

std::size_t ReadUpdateCfg(const wchar_t* section, const wchar_t* valueName,
                          const wchar_t* defaultText, wchar_t* output, std::size_t capacity,
                          bool fallback) {
  if (!section || !valueName || !output || capacity == 0) return 0;
  if (const std::size_t bytes = ReadFromRegistry(section, valueName, output, capacity)) return bytes;
  if (!fallback) return 0;
  const std::wstring folder = GetSuiteFolder32();
  if (folder.empty()) {
    // Without the suite there is no ini to read; answer as for a missing
    // file rather than read "\updatecfg.ini" from the drive's root.
    lstrcpynW(output, defaultText ? defaultText : L"", static_cast<int>(capacity));
    return std::wcslen(output);
  }
  const std::wstring ini = folder + L"\\updatecfg.ini";
  return GetPrivateProfileStringW(section, valueName, defaultText, output,
                                  static_cast<DWORD>(capacity), ini.c_str());
}

}  // namespace orvane
