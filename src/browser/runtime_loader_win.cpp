#include "browser/runtime_loader_win.h"

namespace orvane {

RuntimeLoader& TheRuntimeLoader() {
  static RuntimeLoader loader;
  return loader;
}

// Until the browser's install is searched for, the program behaves as on a
// machine without the browser: nothing found, nothing usable, nothing loaded.
std::wstring AppFolderFile(const std::wstring& name) {
  (void)name;
  return {};
}

bool IsBrowserInstalled() { return false; }
bool IsRuntimeUsable() { return false; }
bool LoadMainRuntime() { return TheRuntimeLoader().mainEntry != nullptr; }
bool LoadChildRuntime() { return TheRuntimeLoader().childEntry != nullptr; }

}  // namespace orvane
