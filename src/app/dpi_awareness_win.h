// The process's DPI awareness, set once at start-up.
#pragma once

namespace orvane {

// Makes the process system-DPI-aware on Windows 8.1 and later, unless it
// already is; the functions are looked up at run time and skipped when absent.
void ApplyDpiAwareness();

}  // namespace orvane
