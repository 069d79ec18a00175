// Follows the shadow's owner: a message receiver on the window base, offered
// each of the owner's messages (it is not a real subclass of the owner's
// window and makes no window of its own) and telling the shadow what to do.
#pragma once

#include <windows.h>

#include "window/window_impl_win.h"

namespace orvane {

// What the owner's messages ask of the shadow.
class OwnerFollower {
 public:
  virtual void Move(const RECT& ownerRect) = 0;
  virtual void Hide() = 0;
  // Placed and shown beside the owner when the owner is visible.
  virtual void ShowBesideOwner() = 0;
  // Shown a moment later, once the owner has settled.
  virtual void StartDeferredShow() = 0;

 protected:
  ~OwnerFollower() = default;
};

class CShadowEdgeSubclass final : public WindowImpl {
 public:
  explicit CShadowEdgeSubclass(OwnerFollower& shadow) : shadow_(&shadow) {}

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
  OwnerFollower* shadow_;
};

}  // namespace orvane
