#include "window/single_instance_win.h"

#include <shlwapi.h>

#include <climits>

#include "base/launch_options.h"
#include "base/process_utils_win.h"
#include "base/wide_text.h"
#include "base/windows_version_win.h"
#include "window/web_browser_event_win.h"

namespace orvane {
namespace {

// Whether the window belongs to another process running executableName.
bool IsOtherInstanceWindow(HWND window, const wchar_t* executableName) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == 0 || processId == GetCurrentProcessId()) return false;
  if (!IsVistaOrLater()) return true;
  wchar_t image[MAX_PATH] = {};
  if (!GetProcessImagePath(processId, image, MAX_PATH)) return false;
  return lstrcmpiW(PathFindFileNameW(image), executableName) == 0;
}

}  // namespace

CSingleInstanceCheck& CSingleInstanceCheck::Instance() {
  static CSingleInstanceCheck instance;
  return instance;
}

CSingleInstanceCheck::~CSingleInstanceCheck() {
  std::lock_guard guard(lock_);
  mutexes_.clear();
}

bool CSingleInstanceCheck::Check(const wchar_t* mutexName, const wchar_t* windowClass,
                                 const wchar_t* windowTitle, const wchar_t* executableName,
                                 std::vector<HWND>& windows) {
  windows.clear();
  const HANDLE mutex = CreateMutexW(nullptr, TRUE, mutexName);
  if (!mutex) return false;
  const DWORD created = GetLastError();
  {
    std::lock_guard guard(lock_);
    mutexes_.emplace_back(mutex);
  }
  if (created != ERROR_ALREADY_EXISTS) return false;
  for (HWND window = FindWindowExW(nullptr, nullptr, windowClass, windowTitle); window;
       window = FindWindowExW(nullptr, window, windowClass, windowTitle)) {
    if (IsOtherInstanceWindow(window, executableName)) windows.push_back(window);
  }
  return true;
}

bool IsFirstInstance(std::vector<HWND>& windows) {
  return !CSingleInstanceCheck::Instance().Check(kInstanceMutexName, kMainWindowClass,
                                                 kMainWindowTitle, kExecutableName, windows);
}

bool StartedByPush() { return ContainsNoCase(TheLaunchOptions().extParam(), L"&from=push"); }

void ApplySingleInstancePolicy(HWND window) {
  std::vector<HWND> others;
  const bool first = IsFirstInstance(others);
  if (first || others.empty()) {
    if (StartedByPush()) {
      SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      FLASHWINFO flash{};
      flash.cbSize = sizeof(flash);
      flash.hwnd = window;
      flash.dwFlags = FLASHW_TRAY;
      flash.uCount = UINT_MAX;
      flash.dwTimeout = 800;
      FlashWindowEx(&flash);
    }
  } else {
    for (HWND other : others) {
      // Bounded: a hung older instance must not hang this one with it.
      DWORD_PTR ignored = 0;
      if (IsWindow(other)) {
        SendMessageTimeoutW(other, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL, kOlderInstanceCloseMs,
                            &ignored);
      }
    }
  }
  if (TheLaunchOptions().startMinimized()) ShowWindow(window, SW_MINIMIZE);
}

}  // namespace orvane
