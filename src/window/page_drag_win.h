// A drag of a window that the page starts and ends: a 10 ms timer moves the
// window after the pointer until the page ends it or both buttons are up.
#pragma once

#include <windows.h>

namespace orvane {

inline constexpr UINT_PTR kTimerDragMove = 0x0E12;
inline constexpr UINT kDragMoveMs = 10;

class PageDrag {
 public:
  // Takes the pointer's offset from the window's corner and (re)starts the timer.
  void Begin(HWND window);
  void End(HWND window);
  // One tick of kTimerDragMove: the window follows the pointer, or the
  // drag ends when no button is down.
  void OnTimer(HWND window);

 private:
  int offsetX_ = 0;
  int offsetY_ = 0;
};

}  // namespace orvane
