/*
 * Derives the program's records from shell folders: the desktop shortcut path, the application
 * folder, and its ini file. The ini helpers read, write and delete integer times.
 * RegisterShortcutPath links the shortcut to the registry: it writes the running program's image
 * path under HKCU only while the shortcut file exists.
 */
#include "campaign/program_records_win.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>
#include <ctime>

#include "base/module_path_win.h"

namespace orvane {

std::wstring DesktopShortcutPath() {
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOP, FALSE)) return {};
  if (!PathAppendW(path, L"VelOrvane")) return {};
  // The name has no extension yet, so ".lnk" is appended.
  if (!PathAddExtensionW(path, L".lnk")) return {};
  return path;
}

std::wstring ApplicationFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE)) return {};
  // Plain concatenation: unlike PathAppendW, nothing limits the result to MAX_PATH, and no folder
  // is created.
  return std::wstring(folder) + L"\\VelSafe\\VelOrvane\\";
}

std::wstring ProgramIniPath() {
  const std::wstring folder = ApplicationFolder();
  return folder.empty() ? std::wstring() : folder + L"Orvane.ini";
}

std::int64_t ReadIniTime(const wchar_t* section, const wchar_t* key) {
  const std::wstring ini = ProgramIniPath();
  if (ini.empty()) return -1;
  wchar_t text[100] = {};
  // The "-1" default makes a missing key or file read as -1; text that is not a number reads as 0
  // through _wtoi64.
  GetPrivateProfileStringW(section, key, L"-1", text, 100, ini.c_str());
  return _wtoi64(text);
}

void WriteIniTime(const wchar_t* section, const wchar_t* key, std::int64_t seconds) {
  const std::wstring ini = ProgramIniPath();
  if (ini.empty()) return;
  wchar_t text[32] = {};
  // A signed 64-bit value needs at most 20 characters, which fits in 32 with its null.
  std::swprintf(text, 32, L"%lld", static_cast<long long>(seconds));
  WritePrivateProfileStringW(section, key, text, ini.c_str());
}

void DeleteIniValue(const wchar_t* section, const wchar_t* key) {
  const std::wstring ini = ProgramIniPath();
  // A null value makes WritePrivateProfileStringW delete the key.
  if (!ini.empty()) WritePrivateProfileStringW(section, key, nullptr, ini.c_str());
}

std::int64_t NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void RecordLastActiveTime() { WriteIniTime(L"Orvane", L"LastActiveTime", NowSeconds()); }

void RecordProgramPath() {
  const std::wstring program = ProcessImageFileName();
  if (program.empty()) return;
  // The byte count includes the terminating null, as a REG_SZ value stores it.
  SHSetValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Orvane", L"Path", REG_SZ, program.c_str(),
              static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)));
}

void RegisterShortcutPath() {
  const std::wstring shortcut = DesktopShortcutPath();
  if (shortcut.empty() || !PathFileExistsW(shortcut.c_str())) return;
  RecordProgramPath();
}

}  // namespace orvane
