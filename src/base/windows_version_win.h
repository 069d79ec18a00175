// The Windows version record: read once per process, kept to exit.
#pragma once

#include <windows.h>

#include <string>

#include "base/windows_version.h"

namespace orvane {

const OSVERSIONINFOEXW& GetWindowsVersion();
WindowsVersionNumbers GetWindowsVersionNumbers();
bool IsVistaOrLater();
bool IsAfterWindows8();
std::wstring FormatWindowsVersion();

}  // namespace orvane
