// The page's bridge object "reader" as the main window holds it: every
// command, each call answered in the page before the command's after-work.
#pragma once

#include "bridge/dispatcher.h"
#include "bridge/page_window.h"
#include "browser/runtime_interface_win.h"

namespace orvane {

class PageBridge {
 public:
  explicit PageBridge(PageWindow& window);

  // One page call, on the window's thread; the reply runs in the page
  // through browser.
  void OnPageCall(runtime::ShellBrowser* browser, const char* objectName, const char* methodName,
                  const char* argumentText) const;

 private:
  BridgeDispatcher commands_;
};

}  // namespace orvane
