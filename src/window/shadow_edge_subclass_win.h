// Follows the shadow's owner: it is offered each of the owner's messages
// (it is not a real subclass of the owner's window) and tells the shadow
// what to do.
#pragma once

#include <windows.h>

namespace orvane {

class CShadowEdgeWindow;

class CShadowEdgeSubclass {
 public:
  explicit CShadowEdgeSubclass(CShadowEdgeWindow& shadow) : shadow_(&shadow) {}

  void Attach(HWND owner) { owner_ = owner; }
  HWND owner() const { return owner_; }

  // True when the message meant something to the shadow; result is its
  // answer, which the owner does not use.
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result, DWORD messageMapId);

 private:
  void MoveToOwner();

  HWND owner_ = nullptr;
  CShadowEdgeWindow* shadow_;
  bool handled_ = false;
};

}  // namespace orvane
