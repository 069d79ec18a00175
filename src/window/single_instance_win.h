// At most one main window per logon session: the newest instance wins.
#pragma once

#include <windows.h>

#include <functional>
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

// Calls visit for each top-level window of the class and title, found with
// FindWindowExW one after the other. Other instances' windows close while we
// search: when the window a search would continue after has gone, the search
// starts again from the top, skipping windows already visited, so that none
// behind it is missed. Restarts are bounded.
void ForEachTopLevelWindow(const wchar_t* windowClass, const wchar_t* windowTitle,
                           const std::function<void(HWND)>& visit);

// The main windows of other processes running executableName, as the guard
// finds them once it knows others run; FindOtherInstanceWindows with the
// program's own names. Finds only: takes no mutex, so it changes nothing.
std::vector<HWND> OtherInstanceWindows(const wchar_t* windowClass, const wchar_t* windowTitle,
                                       const wchar_t* executableName);
std::vector<HWND> FindOtherInstanceWindows();

// True when no other instance of the program runs; otherwise windows lists
// the main windows of the others.
bool IsFirstInstance(std::vector<HWND>& windows);

// Whether this instance was started by a push of the suite ("&from=push").
bool StartedByPush();

// What this instance does about the others when its page asks to be shown.
struct InstancePlan {
  // A newer instance already has a main window (shown or still loading):
  // this one closes instead of showing.
  bool giveWay = false;
  // The main windows of older instances, closed once this one shows.
  std::vector<HWND> olderWindows;
};

// Consults the guard and judges the instances it finds by their process
// start (the newest wins). Finds and decides only: nothing here waits on
// another instance, so none can close this one halfway through.
InstancePlan JudgeOtherInstances();

// How long a shown instance waits, in all, for the older ones to close
// their windows; one that does not answer in time (busy or hung) is left
// to close once it answers again.
inline constexpr UINT kOlderInstanceCloseMs = 3000;

// Closes the older instances' windows one after the other. While waiting
// for an answer this thread takes in no message of another instance.
void CloseOlderInstances(const std::vector<HWND>& windows);

// A window started by a push stays behind the user's work and flashes its
// taskbar button until it is activated.
void StayBehindAndFlash(HWND window);

}  // namespace orvane
