#include "base/windows_version_win.h"

#include "base/system_function_win.h"

namespace orvane {
namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

WindowsVersionNumbers NumbersOf(const OSVERSIONINFOW& info) {
  return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

OSVERSIONINFOW ReadWindowsVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&info)) {
    info = OSVERSIONINFOW{};
    info.dwOSVersionInfoSize = sizeof(info);
  }
#pragma GCC diagnostic pop
  if (NeedsRtlGetVersion(NumbersOf(info))) {
    if (auto rtlGetVersion = FindSystemFunction<RtlGetVersionFunction>(L"ntdll.dll", "RtlGetVersion")) {
      OSVERSIONINFOW truth{};
      truth.dwOSVersionInfoSize = sizeof(truth);
      if (rtlGetVersion(&truth) >= 0) info = truth;
    }
  }
  return info;
}

}  // namespace

const OSVERSIONINFOW& GetWindowsVersion() {
  static const OSVERSIONINFOW version = ReadWindowsVersion();
  return version;
}

WindowsVersionNumbers GetWindowsVersionNumbers() { return NumbersOf(GetWindowsVersion()); }
bool IsVistaOrLater() { return IsVistaOrLater(GetWindowsVersionNumbers()); }
bool IsAfterWindows8() { return IsAfterWindows8(GetWindowsVersionNumbers()); }
std::wstring FormatWindowsVersion() { return FormatWindowsVersion(GetWindowsVersionNumbers()); }

}  // namespace orvane
