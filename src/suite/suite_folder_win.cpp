#include "suite/suite_folder_win.h"

namespace orvane {

// Until the suite environment is read, the program behaves as on a machine
// without the suite: no folder, and no file of it is trusted.
std::wstring GetSuiteFolder() { return {}; }

bool PassesSuiteIntegrityCheck(const std::wstring& fullPath) {
  (void)fullPath;
  return false;
}

}  // namespace orvane
