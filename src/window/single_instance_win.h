// At most one main window per logon session: the newest instance wins.
#pragma once

#include <windows.h>

#include <mutex>
#include <vector>

#include "base/kernel_handle_win.h"

namespace orvane {

inline constexpr wchar_t kInstanceMutexName[] = L"____Vel_ORVANE_____";
inline constexpr wchar_t kExecutableName[] = L"Orvane.exe";

class CSingleInstanceCheck {
 public:
  static CSingleInstanceCheck& Instance();

  virtual ~CSingleInstanceCheck();
  CSingleInstanceCheck(const CSingleInstanceCheck&) = delete;
  CSingleInstanceCheck& operator=(const CSingleInstanceCheck&) = delete;

  // True when another instance holds the mutex; windows receives the main
  // windows of other processes running executableName (emptied first).
  bool Check(const wchar_t* mutexName, const wchar_t* windowClass, const wchar_t* windowTitle,
             const wchar_t* executableName, std::vector<HWND>& windows);

 private:
  CSingleInstanceCheck() = default;

  std::mutex lock_;
  std::vector<KernelHandle> mutexes_;  // held until the process ends
};

// True when no other instance of the program runs; otherwise windows lists
// the main windows of the others.
bool IsFirstInstance(std::vector<HWND>& windows);

// Whether this instance was started by a push of the suite ("&from=push").
bool StartedByPush();

// How long a shown instance waits for each older one to close its window;
// one that does not answer in time (hung) is left behind.
inline constexpr UINT kOlderInstanceCloseMs = 3000;

// The page of this instance has been shown: older instances close their
// windows; a window started by a push stays behind the user's work and only
// flashes; "/Min" minimises it.
void ApplySingleInstancePolicy(HWND window);

}  // namespace orvane
