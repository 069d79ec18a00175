/*
 * Swaps a leading suite prefix in a page-given path for the suite folder.
 */
#include "suite/suite_path.h"

#include "base/wide_text.h"

namespace orvane {

std::optional<std::wstring> ReplaceSuitePrefix(std::wstring_view path, std::wstring_view suiteFolder) {
  // A path without the prefix comes back unchanged and suiteFolder is ignored. For example,
  // "%VelSafe%\Utils" with folder "C:\Vel" gives "C:\Vel\Utils".
  if (!StartsWithNoCase(path, kSuitePathPrefix)) return std::wstring(path);
  if (suiteFolder.empty()) return std::nullopt;
  std::wstring replaced(suiteFolder);
  replaced.append(path.substr(kSuitePathPrefix.size()));
  return replaced;
}

}  // namespace orvane
