/*
 * Routes a page call to the command registered under its object and method names, then runs the
 * command's reply script in the page and, only after that, the command's after-reply work.
 */
#include "bridge/page_bridge_win.h"

#include "base/ui_thread_win.h"
#include "bridge/command_table_win.h"
#include "bridge/page_script_win.h"

namespace orvane {

// The dispatcher is filled once here, so the window must outlive this bridge.
PageBridge::PageBridge(PageWindow& window) { AddBridgeCommands(commands_, window); }

void PageBridge::OnPageCall(runtime::ShellBrowser* browser, const char* objectName, const char* methodName,
                            const char* argumentText) const {
  ORVANE_DCHECK_UI_THREAD();
  // A null argument text is treated as empty.
  PageCallOutcome outcome = commands_.Dispatch(objectName, methodName, argumentText ? argumentText : "");
  // The reply runs before the after-reply work. A command such as Close therefore answers the page
  // before the window goes away.
  if (outcome.reply) RunPageScript(browser, *outcome.reply);
  if (outcome.afterReply) outcome.afterReply();
}

}  // namespace orvane
