/*
 * Moves a window after the pointer on a timer. Begin records the pointer's offset from the
 * window's top-left corner, and each tick places the window so that offset is kept.
 */
#include "window/page_drag_win.h"

namespace orvane {
namespace {

POINT MessagePosition() {
  const DWORD position = GetMessagePos();
  // Casting to short keeps negative coordinates on monitors left of or above the primary one.
  return {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
}

bool MouseButtonDown() {
  return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
}

}  // namespace

void PageDrag::Begin(HWND window) {
  const POINT pointer = MessagePosition();
  RECT place{};
  GetWindowRect(window, &place);
  // Example: pointer at (500,300) and window at (400,280) give an offset of (100,20); a later
  // pointer at (600,350) puts the window at (500,330).
  offsetX_ = pointer.x - place.left;
  offsetY_ = pointer.y - place.top;
  KillTimer(window, kTimerDragMove);
  SetTimer(window, kTimerDragMove, kDragMoveMs, nullptr);
}

void PageDrag::End(HWND window) { KillTimer(window, kTimerDragMove); }

void PageDrag::OnTimer(HWND window) {
  if (!MouseButtonDown()) {
    End(window);
    return;
  }
  const POINT pointer = MessagePosition();
  SetWindowPos(window, nullptr, pointer.x - offsetX_, pointer.y - offsetY_, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace orvane
