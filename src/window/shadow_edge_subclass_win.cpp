#include "window/shadow_edge_subclass_win.h"

namespace orvane {

LRESULT CShadowEdgeSubclass::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                  bool& handled) {
  handled = true;
  switch (message) {
    case WM_MOVE:
      MoveToOwner();
      break;
    case WM_SIZE:
      // Minimised or maximised, the owner has no edge of its own to shade.
      if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED) {
        shadow_->Hide();
      } else {
        shadow_->ShowBesideOwner();
      }
      break;
    case WM_SHOWWINDOW:
      if (wParam) {
        shadow_->StartDeferredShow();
      } else {
        shadow_->Hide();
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (position && (position->flags & SWP_SHOWWINDOW)) {
        shadow_->StartDeferredShow();
      } else if (position && (position->flags & SWP_HIDEWINDOW)) {
        shadow_->Hide();
      }
      break;
    }
    case WM_MOVING: {
      // Without full-window dragging the owner itself only moves at the
      // end, and its WM_MOVE brings the shadow along then.
      BOOL dragFullWindows = FALSE;
      if (SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &dragFullWindows, 0) && dragFullWindows) {
        MoveToOwner();
      }
      return 1;
    }
    default:
      handled = false;
      break;
  }
  return 0;
}

void CShadowEdgeSubclass::MoveToOwner() {
  RECT ownerRect{};
  if (GetWindowRect(owner_, &ownerRect)) shadow_->Move(ownerRect);
}

}  // namespace orvane
