// What the program decides from the Windows version numbers.
#pragma once

#include <string>

namespace orvane {

struct WindowsVersionNumbers {
  unsigned long major = 0;
  unsigned long minor = 0;
  unsigned long build = 0;
};

// Windows XP and older (major 5 or less) are refused at start.
bool IsVistaOrLater(const WindowsVersionNumbers& v);
// Windows 8.1 and later: major above 6, or 6 with minor above 2.
bool IsAfterWindows8(const WindowsVersionNumbers& v);
// GetVersionExW stops at 6.2 for programs not declared for later systems;
// from 6.2 on only RtlGetVersion tells the truth.
bool NeedsRtlGetVersion(const WindowsVersionNumbers& v);
// "major.minor.build", as the page sees it.
std::wstring FormatWindowsVersion(const WindowsVersionNumbers& v);

}  // namespace orvane
