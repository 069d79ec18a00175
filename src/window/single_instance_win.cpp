/*
 * Finds the other running instances and their main windows. Check creates the named mutex and
 * keeps each handle it gets in mutexes_; only when the mutex already existed does it search for
 * windows, through ForEachTopLevelWindow and IsOtherInstanceWindow. JudgeOtherInstances turns
 * those windows into process starts and lets JudgeInstances pick the winner. CloseOlderInstances
 * and StayBehindAndFlash act on that verdict once the window shows.
 */
#include "window/single_instance_win.h"

#include <shlwapi.h>

#include <climits>
#include <optional>
#include <set>

#include "base/launch_options.h"
#include "base/process_utils_win.h"
#include "base/wide_text.h"
#include "base/windows_version_win.h"
#include "window/instance_order.h"
#include "window/main_window_names.h"

namespace orvane {
namespace {

// Whether the window belongs to another process running executableName.
bool IsOtherInstanceWindow(HWND window, const wchar_t* executableName) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == 0 || processId == GetCurrentProcessId()) return false;
  // Before Vista the executable name is not compared: any other process's window with this class
  // and title counts.
  if (!IsVistaOrLater()) return true;
  wchar_t image[MAX_PATH] = {};
  // A process whose image path cannot be read is not counted.
  if (!GetProcessImagePath(processId, image, MAX_PATH)) return false;
  return lstrcmpiW(PathFindFileNameW(image), executableName) == 0;
}

std::optional<InstanceStart> StartOf(DWORD processId) {
  const std::optional<std::uint64_t> time = GetProcessStartTime(processId);
  if (!time) return std::nullopt;
  return InstanceStart{*time, processId};
}

std::optional<InstanceStart> StartOfWindowProcess(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == 0) return std::nullopt;
  return StartOf(processId);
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
  // When the mutex already exists, CreateMutexW still opens it and sets ERROR_ALREADY_EXISTS. That
  // value is read at once, before another call can change it.
  const HANDLE mutex = CreateMutexW(nullptr, TRUE, mutexName);
  if (!mutex) return false;
  const DWORD created = GetLastError();
  {
    std::lock_guard guard(lock_);
    mutexes_.emplace_back(mutex);
  }
  // A newly created mutex means this is the first instance, so the search is skipped.
  if (created != ERROR_ALREADY_EXISTS) return false;
  windows = OtherInstanceWindows(windowClass, windowTitle, executableName);
  return true;
}

std::vector<HWND> OtherInstanceWindows(const wchar_t* windowClass, const wchar_t* windowTitle,
                                       const wchar_t* executableName) {
  std::vector<HWND> windows;
  ForEachTopLevelWindow(windowClass, windowTitle, [&](HWND window) {
    if (IsOtherInstanceWindow(window, executableName)) windows.push_back(window);
  });
  return windows;
}

std::vector<HWND> FindOtherInstanceWindows() {
  return OtherInstanceWindows(kMainWindowClass, kMainWindowTitle, kExecutableName);
}

void ForEachTopLevelWindow(const wchar_t* windowClass, const wchar_t* windowTitle,
                           const std::function<void(HWND)>& visit) {
  constexpr int kMaxRestarts = 64;
  std::set<HWND> visited;
  HWND previous = nullptr;
  for (int restarts = 0; restarts <= kMaxRestarts;) {
    const HWND window = FindWindowExW(nullptr, previous, windowClass, windowTitle);
    if (!window) {
      // The end of the list, unless the search lost its place.
      if (!previous || IsWindow(previous)) return;
      previous = nullptr;
      // Only lost places count, so there are at most 65 passes through the list.
      ++restarts;
      continue;
    }
    previous = window;
    if (visited.insert(window).second) visit(window);
  }
}

bool IsFirstInstance(std::vector<HWND>& windows) {
  return !CSingleInstanceCheck::Instance().Check(kInstanceMutexName, kMainWindowClass,
                                                 kMainWindowTitle, kExecutableName, windows);
}

bool StartedByPush() { return ContainsNoCase(TheLaunchOptions().extParam(), L"&from=push"); }

InstancePlan JudgeOtherInstances() {
  InstancePlan plan;
  std::vector<HWND> windows;
  // The first instance, or one that finds no windows, gets an empty plan and shows as usual.
  if (IsFirstInstance(windows) || windows.empty()) return plan;
  // Without its own start this instance cannot tell older from newer: it
  // leaves the others alone rather than risk closing the newest.
  const std::optional<InstanceStart> self = StartOf(GetCurrentProcessId());
  if (!self) return plan;
  std::vector<std::optional<InstanceStart>> others;
  others.reserve(windows.size());
  for (HWND window : windows) others.push_back(StartOfWindowProcess(window));
  const InstanceVerdict verdict = JudgeInstances(*self, others);
  plan.giveWay = verdict.giveWay;
  // verdict.older indexes windows, because others was built in the same order.
  for (std::size_t index : verdict.older) plan.olderWindows.push_back(windows[index]);
  return plan;
}

void CloseOlderInstances(const std::vector<HWND>& windows) {
  // The deadline is shared: if the first window takes 2500 ms, the next gets 500 ms. Once it has
  // passed, no send is tried and each window left only gets a posted WM_CLOSE.
  const ULONGLONG deadline = GetTickCount64() + kOlderInstanceCloseMs;
  for (HWND other : windows) {
    if (!IsWindow(other)) continue;
    const ULONGLONG now = GetTickCount64();
    DWORD_PTR ignored = 0;
    // SMTO_BLOCK: a newer instance's WM_CLOSE to this one waits until this
    // one is done, instead of running in the middle of it. Instances close
    // only older ones, so two of them never wait on each other.
    const bool answered =
        now < deadline && SendMessageTimeoutW(other, WM_CLOSE, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG,
                                              static_cast<UINT>(deadline - now), &ignored) != 0;
    // PostMessageW does not wait; the window closes when its thread next handles messages.
    if (!answered && IsWindow(other)) PostMessageW(other, WM_CLOSE, 0, 0);
  }
}

void StayBehindAndFlash(HWND window) {
  // HWND_BOTTOM puts the window under all others without activating it.
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  FLASHWINFO flash{};
  flash.cbSize = sizeof(flash);
  flash.hwnd = window;
  flash.dwFlags = FLASHW_TRAY;
  // The taskbar button flashes every 800 ms, with UINT_MAX as the count.
  flash.uCount = UINT_MAX;
  flash.dwTimeout = 800;
  FlashWindowEx(&flash);
}

}  // namespace orvane
