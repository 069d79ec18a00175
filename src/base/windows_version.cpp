/*
 * Makes version decisions from plain numbers, with no Windows calls, so any set of numbers can be
 * tested here.
 */
#include "base/windows_version.h"

namespace orvane {

bool IsVistaOrLater(const WindowsVersionNumbers& v) { return v.major > 5; }

bool IsAfterWindows8(const WindowsVersionNumbers& v) {
  return v.major > 6 || (v.major == 6 && v.minor > 2);
}

// True for major 6 with minor 2 or more; 6.0 and 6.1 are taken as reported.
bool NeedsRtlGetVersion(const WindowsVersionNumbers& v) { return v.major == 6 && v.minor > 1; }

std::wstring FormatWindowsVersion(const WindowsVersionNumbers& v) {
  return std::to_wstring(v.major) + L"." + std::to_wstring(v.minor) + L"." +
         std::to_wstring(v.build);
}

}  // namespace orvane
