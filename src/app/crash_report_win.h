// The suite's crash reporter as start-up drives it.
#pragma once

#include <windows.h>

namespace orvane {

// The suite's crash reporter, "CrashReport.dll" in the suite folder: started
// at start-up, told at exit. Absent or untrusted, it is simply not used.
class CrashReportHook {
 public:
  CrashReportHook() = default;
  CrashReportHook(const CrashReportHook&) = delete;
  CrashReportHook& operator=(const CrashReportHook&) = delete;

  void Start();
  void Exit();

 private:
  // Stays loaded for the life of the process.
  HMODULE module_ = nullptr;
};

}  // namespace orvane
