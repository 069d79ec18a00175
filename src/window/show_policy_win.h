// What surrounds the page's Show: of instances started close together only
// the newest is seen, a push's window stays behind the user's work, the
// campaign learns of the activity, and "/Min" starts minimised.
#pragma once

#include <windows.h>

#include <vector>

namespace orvane {

class ShowPolicy {
 public:
  // Before a Show: false when a newer instance has a window and this one
  // closes instead of showing. Other instances are judged at the first
  // Show only.
  bool BeforeShow();
  // ShowWindow's command: a window started by a push, with no older window
  // to replace, appears without activation, also when shown again.
  int ShowCommand() const;
  // After a Show: the activity recorded; at the first Show a window kept
  // behind goes behind the user's work and flashes, and the older
  // instances' windows are closed; minimised when the start asked for it.
  void AfterShow(HWND window);

 private:
  bool judged_ = false;
  bool firstShow_ = false;
  bool keepBehind_ = false;
  std::vector<HWND> olderWindows_;
};

}  // namespace orvane
