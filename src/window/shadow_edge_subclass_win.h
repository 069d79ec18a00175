// Follows the shadow's owner: a message receiver on the window base, offered
// each of the owner's messages (it is not a real subclass of the owner's
// window and makes no window of its own) and telling the shadow what to do.
#pragma once

#include <windows.h>

#include "window/window_impl_win.h"

namespace orvane {

class CShadowEdgeWindow;

class CShadowEdgeSubclass final : public WindowImpl {
 public:
  explicit CShadowEdgeSubclass(CShadowEdgeWindow& shadow) : shadow_(&shadow) {}

  void Attach(HWND owner) { owner_ = owner; }
  HWND owner() const { return owner_; }

  // One of the owner's messages; handled tells whether it meant something
  // to the shadow, and the answer is the shadow's, which the owner does not
  // use.
  LRESULT OfferOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    return ProcessWindowMessage(message, wParam, lParam, handled);
  }

 protected:
  LRESULT ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void MoveToOwner();

  HWND owner_ = nullptr;
  CShadowEdgeWindow* shadow_;
};

}  // namespace orvane
