/*
 * Judges the other instances once, at the first BeforeShow, and keeps the outcome: keepBehind_
 * sets ShowCommand for every later Show, while flashing and closing the older windows take effect
 * only after the first Show.
 */
#include "window/show_policy_win.h"

#include <utility>

#include "base/launch_options.h"
#include "campaign/program_records_win.h"
#include "window/single_instance_win.h"

namespace orvane {

bool ShowPolicy::BeforeShow() {
  firstShow_ = !judged_;
  if (judged_) return true;
  judged_ = true;
  InstancePlan plan = JudgeOtherInstances();
  if (plan.giveWay) return false;
  // A push that replaces an older window is shown as any start is.
  keepBehind_ = plan.olderWindows.empty() && StartedByPush();
  olderWindows_ = std::move(plan.olderWindows);
  return true;
}

int ShowPolicy::ShowCommand() const { return keepBehind_ ? SW_SHOWNOACTIVATE : SW_SHOW; }

void ShowPolicy::AfterShow(HWND window) {
  RecordLastActiveTime();
  if (firstShow_ && keepBehind_) StayBehindAndFlash(window);
  // The exchange empties the list, so later Shows close nothing.
  CloseOlderInstances(std::exchange(olderWindows_, {}));
  if (TheLaunchOptions().startMinimized()) ShowWindow(window, SW_MINIMIZE);
}

}  // namespace orvane
