// Puts the world's quick runtime (chrome.dll and chrome_child.dll whose
// ChromeShell notes the call and returns at once) in place of the installed
// browser's real one for as long as the object lives. For tests that look
// at how the program starts, not at the browser: the real runtime runs until
// the program's window closes.
#pragma once

#include <windows.h>

#include <string>

#include "browser/browser_install_win.h"

namespace orvane::test {

class QuickRuntime {
 public:
  QuickRuntime() {
    for (const wchar_t* name : kLibraries) {
      const std::wstring installed = VersionFolderFile(name);
      if (installed.empty()) continue;
      // A test that died midway left the real one aside already.
      if (GetFileAttributesW((installed + kAside).c_str()) == INVALID_FILE_ATTRIBUTES) {
        MoveFileExW(installed.c_str(), (installed + kAside).c_str(), MOVEFILE_REPLACE_EXISTING);
      }
      CopyFileW((std::wstring(kQuickFolder) + name).c_str(), installed.c_str(), FALSE);
    }
  }
  ~QuickRuntime() {
    for (const wchar_t* name : kLibraries) {
      const std::wstring installed = VersionFolderFile(name);
      if (installed.empty()) continue;
      MoveFileExW((installed + kAside).c_str(), installed.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
  }
  QuickRuntime(const QuickRuntime&) = delete;
  QuickRuntime& operator=(const QuickRuntime&) = delete;

 private:
  static constexpr const wchar_t* kLibraries[] = {L"chrome.dll", L"chrome_child.dll"};
  static constexpr wchar_t kQuickFolder[] = L"C:\\orvane-world\\quick-runtime\\";
  static constexpr wchar_t kAside[] = L".real";
};

}  // namespace orvane::test
