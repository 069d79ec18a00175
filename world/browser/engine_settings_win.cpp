#include "engine_settings_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <vector>

namespace orvane::velbrow {
namespace {

using UnixNameFunction = char*(__cdecl*)(const wchar_t*);
using DosNameFunction = wchar_t*(__cdecl*)(const char*);

template <typename Function>
Function Kernel32Function(const char* name) {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, name)));
}

}  // namespace

std::string EnginePath() {
  wchar_t value[1024] = {};
  DWORD type = 0;
  DWORD size = sizeof(value) - sizeof(wchar_t);
  if (SHGetValueW(HKEY_CURRENT_USER, kEngineKey, kEngineValue, &type, value, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string path(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, value, -1, path.data(), bytes, nullptr, nullptr);
  path.resize(static_cast<std::size_t>(bytes - 1));
  return path;
}

std::string HostPathOf(const std::wstring& windowsPath) {
  const auto toUnix = Kernel32Function<UnixNameFunction>("wine_get_unix_file_name");
  if (!toUnix || windowsPath.empty()) return {};
  char* unixName = toUnix(windowsPath.c_str());
  if (!unixName) return {};
  std::string path(unixName);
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
