// The process's DPI awareness, set once at start-up.
#pragma once

namespace orvane {

// Makes the process system-DPI-aware on Windows 8.1 and later, unless it
// already is; the functions are looked up at run time and skipped when absent.
void ApplyDpiAwareness();

// What ApplyDpiAwareness does in this process, decided without doing it.
enum class DpiDecision {
  kWindowsTooOld,    // before Windows 8.1: left as it is
  kAlreadyAware,     // the process is DPI-aware already (its manifest)
  kSystemAware,      // the thread is made system-DPI-aware
  kNoThreadContext,  // the system lacks SetThreadDpiAwarenessContext
};
DpiDecision DecideDpiAwareness();

}  // namespace orvane
