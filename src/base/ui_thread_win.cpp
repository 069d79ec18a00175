/*
 * Records the bound thread atomically; 0 means no thread is bound yet.
 */
#include "base/ui_thread_win.h"

#include <atomic>

namespace orvane {
namespace {

std::atomic<DWORD> uiThread{0};

}  // namespace

void BindUiThread() {
  DWORD none = 0;
  // Only the first call stores its id; later calls leave it as it is.
  uiThread.compare_exchange_strong(none, GetCurrentThreadId());
}

bool IsOnUiThread() {
  const DWORD bound = uiThread.load();
  return bound == 0 || bound == GetCurrentThreadId();
}

}  // namespace orvane
