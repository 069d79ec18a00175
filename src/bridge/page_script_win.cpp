/*
 * Runs a UTF-16 script in the page through the browser. It does nothing without a browser or a
 * script.
 */
#include "bridge/page_script_win.h"

#include "base/utf_convert.h"
#include "base/ui_thread_win.h"

namespace orvane {

void RunPageScript(runtime::ShellBrowser* browser, const std::u16string& script) {
  ORVANE_DCHECK_UI_THREAD();
  if (!browser || script.empty()) return;
  // The script is converted by FromPageText into the text form ExecuteScript takes.
  browser->ExecuteScript(FromPageText(script).c_str());
}

}  // namespace orvane
