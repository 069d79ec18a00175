// The browser application's client: makes the one main window when the
// runtime starts and offers it the runtime's input.
#pragma once

#include "browser/chrome_app_win.h"

namespace orvane {

BrowserClient& MainWindowClient();

}  // namespace orvane
