/*
 * Builds the ini path under the roaming application-data folder, creating VelSafe\VelOrvane if
 * needed. RecordLastActiveTime writes the current Unix time there as LastActiveTime in the Orvane
 * section.
 */
#include "campaign/program_ini_win.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <ctime>

namespace orvane {

std::wstring ProgramIniPath() {
  wchar_t folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE)) return {};
  // PathAppendW fails when the result would exceed MAX_PATH, and the path then comes back empty.
  if (!PathAppendW(folder, L"VelSafe\\VelOrvane")) return {};
  // The folder may not exist yet on a first start.
  SHCreateDirectoryExW(nullptr, folder, nullptr);
  if (!PathAppendW(folder, L"Orvane.ini")) return {};
  return folder;
}

void RecordLastActiveTime() {
  const std::wstring ini = ProgramIniPath();
  if (ini.empty()) return;
  const std::wstring now = std::to_wstring(static_cast<long long>(std::time(nullptr)));
  WritePrivateProfileStringW(L"Orvane", L"LastActiveTime", now.c_str(), ini.c_str());
}

}  // namespace orvane
