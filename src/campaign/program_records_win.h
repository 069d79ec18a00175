// What the program keeps about itself for the desktop-link campaign: the
// desktop shortcut's place, the ini file "Orvane.ini" in the application
// folder, and the registry value that says where the program lives.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// "<desktop>\VelOrvane.lnk"; empty when the desktop folder is unknown.
std::wstring DesktopShortcutPath();
// "%APPDATA%\VelSafe\VelOrvane\", which the suite's installer makes (the
// program never does); empty when the application-data folder is unknown.
std::wstring ApplicationFolder();
// The application folder's "Orvane.ini".
std::wstring ProgramIniPath();

// Seconds since 1970 kept in the ini file; -1 when absent.
std::int64_t ReadIniTime(const wchar_t* section, const wchar_t* key);
void WriteIniTime(const wchar_t* section, const wchar_t* key, std::int64_t seconds);
void DeleteIniValue(const wchar_t* section, const wchar_t* key);
// The clock as those records count it.
std::int64_t NowSeconds();

// "LastActiveTime": the page was shown to the user now.
void RecordLastActiveTime();

// HKCU\SOFTWARE\Orvane "Path" = this program's path, never an empty one.
void RecordProgramPath();

// At every start: while the desktop shortcut exists, records the program's path.
void RegisterShortcutPath();

}  // namespace orvane
