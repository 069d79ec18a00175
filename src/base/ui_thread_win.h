// The UI thread: the main window's thread, where page calls, pushes to the
// page and every window operation must run. Work that arrives on another
// thread (the suite's account notifications) must be posted to it, never
// done in place; debug builds stop at once where that is forgotten.
#pragma once

#include <windows.h>

#include <cstdlib>

namespace orvane {

// Taken once, by the thread that creates the main window.
void BindUiThread();
// True on the bound thread, and before any thread was bound.
bool IsOnUiThread();

}  // namespace orvane

#if defined(ORVANE_DCHECKS)
#define ORVANE_DCHECK_UI_THREAD()                   \
  do {                                              \
    if (!::orvane::IsOnUiThread()) std::abort();    \
  } while (false)
#else
#define ORVANE_DCHECK_UI_THREAD() \
  do {                            \
  } while (false)
#endif
