#include "base/gdiplus_win.h"

namespace orvane {

bool EnsureGdiplusStarted() {
  // A function-local static: started once, even if two threads ask at once.
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;  // version 1, no callback, thread not suppressed
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

}  // namespace orvane
