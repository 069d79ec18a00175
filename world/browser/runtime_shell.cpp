// A runtime library whose ChromeShell returns at once, noting the call:
// "<role> <process id> <user-data folder the application gave>" in
// "%TEMP%\VelbrowRuntime.log".
#include <windows.h>

#include <string>

#include "browser/runtime_interface_win.h"
#include "world_trace_win.h"

extern "C" __declspec(dllexport) int __cdecl ChromeShell(HINSTANCE instance,
                                                         orvane::runtime::ExternalShellApp* app) {
  (void)instance;
  const wchar_t* userData = app ? app->GetUserDataDir() : L"(no application)";
  orvane::world::AppendTrace(L"VelbrowRuntime.log", std::wstring(L"" ORVANE_RUNTIME_ROLE " ") +
                                                        std::to_wstring(GetCurrentProcessId()) + L" " +
                                                        userData);
  return 0;
}

[[maybe_unused]] constexpr orvane::runtime::ChromeShellFunction kChromeShellType = &ChromeShell;
