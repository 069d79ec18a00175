/*
 * Builds the desktop shortcut's path in a MAX_PATH buffer; if that file exists and the program's
 * own path is known, writes the program's path to the registry.
 */
#include "app/shortcut_registration_win.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "base/module_path_win.h"

namespace orvane {

std::wstring DesktopShortcutPath() {
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOP, FALSE)) return {};
  // Any failed step gives an empty path, so nothing is registered.
  if (!PathAppendW(path, L"VelOrvane")) return {};
  if (!PathAddExtensionW(path, L".lnk")) return {};
  return path;
}

void RegisterShortcutPath() {
  const std::wstring shortcut = DesktopShortcutPath();
  if (shortcut.empty() || !PathFileExistsW(shortcut.c_str())) return;
  const std::wstring program = ProcessImageFileName();
  if (program.empty()) return;
  // The size is in bytes and includes the terminating zero.
  SHSetValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Orvane", L"Path", REG_SZ, program.c_str(),
              static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)));
}

}  // namespace orvane
