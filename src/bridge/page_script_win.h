// Script run in the page: the bridge's replies and the account's pushes.
#pragma once

#include <string>

#include "browser/runtime_interface_win.h"

namespace orvane {

// Runs script in the page, on the window's thread; nothing without a
// browser or a script.
void RunPageScript(runtime::ShellBrowser* browser, const std::u16string& script);

}  // namespace orvane
