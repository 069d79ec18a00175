// chrome_child.dll's entry for the runtime's child processes. The one child
// this runtime starts owns the engine; any other --type has nothing to do.
#include <windows.h>

#include <exception>
#include <string>

#include "browser/runtime_interface_win.h"
#include "engine_owner_win.h"
#include "engine_settings_win.h"

extern "C" __declspec(dllexport) int __cdecl ChromeShell(HINSTANCE instance,
                                                         orvane::runtime::ExternalShellApp* app) {
  (void)instance;
  if (!app) return 1;
  const std::wstring commandLine = GetCommandLineW();
  if (commandLine.find(orvane::velbrow::kEngineOwnerSwitch) == std::wstring::npos) return 0;
  try {
    return orvane::velbrow::RunEngineOwner(app->GetUserDataDir());
  } catch (const std::exception&) {
    return 1;
  }
}

[[maybe_unused]] constexpr orvane::runtime::ChromeShellFunction kChromeShellType = &ChromeShell;
