/*
 * Reads the Windows version once per process. GetVersionExW is tried first; when it reports 6.2 or
 * later within major 6, the numbers from RtlGetVersion in ntdll replace it. The record lives in a
 * function-local static, so every query after the first reuses it, and the number helpers all
 * derive from it.
 */
#include "base/windows_version_win.h"

#include "base/system_function_win.h"

namespace orvane {
namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

WindowsVersionNumbers NumbersOf(const OSVERSIONINFOEXW& info) {
  return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

// The extended record (284 bytes), so the service pack and product fields
// are filled too; both readers take it through the basic record's pointer.
OSVERSIONINFOW* AsBasic(OSVERSIONINFOEXW& info) { return reinterpret_cast<OSVERSIONINFOW*>(&info); }

OSVERSIONINFOEXW ReadWindowsVersion() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // On failure the record is zeroed again, keeping only its size field, so the numbers read 0.0.0.
  if (!GetVersionExW(AsBasic(info))) {
    info = OSVERSIONINFOEXW{};
    info.dwOSVersionInfoSize = sizeof(info);
  }
#pragma GCC diagnostic pop
  if (NeedsRtlGetVersion(NumbersOf(info))) {
    if (auto rtlGetVersion = FindSystemFunction<RtlGetVersionFunction>(L"ntdll.dll", "RtlGetVersion")) {
      OSVERSIONINFOEXW truth{};
      truth.dwOSVersionInfoSize = sizeof(truth);
      // A negative status is a failure; the GetVersionExW answer is then kept.
      if (rtlGetVersion(AsBasic(truth)) >= 0) info = truth;
    }
  }
  return info;
}

}  // namespace

const OSVERSIONINFOEXW& GetWindowsVersion() {
  // Set up on the first call; C++ runs this initialisation once, even when the first callers run
  // concurrently.
  static const OSVERSIONINFOEXW version = ReadWindowsVersion();
  return version;
}

WindowsVersionNumbers GetWindowsVersionNumbers() { return NumbersOf(GetWindowsVersion()); }
bool IsVistaOrLater() { return IsVistaOrLater(GetWindowsVersionNumbers()); }
bool IsAfterWindows8() { return IsAfterWindows8(GetWindowsVersionNumbers()); }
std::wstring FormatWindowsVersion() { return FormatWindowsVersion(GetWindowsVersionNumbers()); }

}  // namespace orvane
