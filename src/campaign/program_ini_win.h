// The program's own records in "%APPDATA%\VelSafe\VelOrvane\Orvane.ini",
// which the campaign reads to decide whom it reaches.
#pragma once

#include <string>

namespace orvane {

// The ini file's path; empty when the application-data folder is unknown.
std::wstring ProgramIniPath();

// "LastActiveTime": the page was shown to the user now (seconds since 1970).
void RecordLastActiveTime();

}  // namespace orvane
