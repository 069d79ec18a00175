#include "base/module_path_win.h"

#include <windows.h>
#include <shlwapi.h>

namespace orvane {

std::wstring ProcessImageFileName() {
  constexpr DWORD kCapacity = 520;
  wchar_t path[kCapacity] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, kCapacity);
  // A full buffer means the name was cut: better no path than a wrong one.
  if (length == 0 || length >= kCapacity) return {};
  return std::wstring(path, length);
}

std::wstring ProgramBaseName() {
  wchar_t name[MAX_PATH] = {};
  lstrcpynW(name, PathFindFileNameW(ProcessImageFileName().c_str()), MAX_PATH);
  PathRemoveExtensionW(name);
  return name;
}

}  // namespace orvane
