/*
 * Reads the engine's recorded host path from the current user's registry and converts paths
 * between Windows and host form. The conversions use functions looked up by name in kernel32,
 * which are present only under Wine. Each function returns empty when the registry read, the
 * lookup or the conversion fails.
 */
#include "engine_settings_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <vector>
#include "base/loaded_module_win.h"
#include "base/utf_convert.h"

namespace orvane::velbrow {
namespace {

using UnixNameFunction = char*(__cdecl*)(const wchar_t*);
using DosNameFunction = wchar_t*(__cdecl*)(const char*);

// kernel32 is loaded in every Windows process, so GetModuleHandleW needs no load or release.
// Callers treat a null result as "cannot map".
template <typename Function>
Function Kernel32Function(const char* name) {
  return ExportOf<Function>(GetModuleHandleW(L"kernel32.dll"), name);
}

}  // namespace

std::string EnginePath() {
  wchar_t value[1024] = {};
  DWORD type = 0;
  // The size passed is one wide character less than the buffer, so the zeroed last element stays a
  // terminator even when the stored string fills the rest. For example, 1024 elements give 2046
  // bytes.
  DWORD size = sizeof(value) - sizeof(wchar_t);
  if (SHGetValueW(HKEY_CURRENT_USER, kEngineKey, kEngineValue, &type, value, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  return WideToUtf8(value);
}

std::string HostPathOf(const std::wstring& windowsPath) {
  const auto toUnix = Kernel32Function<UnixNameFunction>("wine_get_unix_file_name");
  if (!toUnix || windowsPath.empty()) return {};
  char* unixName = toUnix(windowsPath.c_str());
  if (!unixName) return {};
  std::string path(unixName);
  // The name is copied first, then handed back to the process heap.
  HeapFree(GetProcessHeap(), 0, unixName);
  return path;
}

std::wstring WindowsPathOf(const std::string& hostPath) {
  const auto toDos = Kernel32Function<DosNameFunction>("wine_get_dos_file_name");
  if (!toDos || hostPath.empty()) return {};
  wchar_t* dosName = toDos(hostPath.c_str());
  if (!dosName) return {};
  std::wstring path(dosName);
  HeapFree(GetProcessHeap(), 0, dosName);
  return path;
}

}  // namespace orvane::velbrow
