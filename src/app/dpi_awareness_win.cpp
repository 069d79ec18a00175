/*
 * Chooses whether to make the thread system-DPI-aware from the Windows version, the process's
 * current awareness and whether SetThreadDpiAwarenessContext exists; ApplyDpiAwareness acts only
 * on kSystemAware.
 */
#include "app/dpi_awareness_win.h"

#include <windows.h>

#include "base/system_function_win.h"
#include "base/windows_version_win.h"

namespace orvane {
namespace {

using IsProcessDPIAwareFunction = BOOL(WINAPI*)();
using SetThreadDpiAwarenessContextFunction = HANDLE(WINAPI*)(HANDLE);

// DPI_AWARENESS_CONTEXT_SYSTEM_AWARE
const HANDLE kSystemAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2));

// Looked up once and kept; null when user32 lacks the export.
IsProcessDPIAwareFunction IsProcessDpiAwareEntry() {
  static const auto entry =
      FindSystemFunction<IsProcessDPIAwareFunction>(L"user32.dll", "IsProcessDPIAware");
  return entry;
}

}  // namespace

DpiDecision DecideDpiAwareness() {
  if (!IsAfterWindows8()) return DpiDecision::kWindowsTooOld;
  // A missing IsProcessDPIAware counts as not aware.
  if (auto isAware = IsProcessDpiAwareEntry(); isAware && isAware()) return DpiDecision::kAlreadyAware;
  return FindSystemFunction<SetThreadDpiAwarenessContextFunction>(L"user32.dll", "SetThreadDpiAwarenessContext")
             ? DpiDecision::kSystemAware
             : DpiDecision::kNoThreadContext;
}

void ApplyDpiAwareness() {
  if (DecideDpiAwareness() != DpiDecision::kSystemAware) return;
  // Looked up anew; a null result skips the call.
  if (auto setContext = FindSystemFunction<SetThreadDpiAwarenessContextFunction>(
          L"user32.dll", "SetThreadDpiAwarenessContext")) {
    setContext(kSystemAware);
  }
}

}  // namespace orvane
