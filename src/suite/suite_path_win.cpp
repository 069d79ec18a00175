#include "suite/suite_path_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <optional>

#include "base/wide_text.h"
#include "base/command_parts.h"
#include "suite/suite_folder_win.h"
#include "suite/suite_path.h"

namespace orvane {
namespace {

constexpr DWORD kExpandedCapacity = 520;

}  // namespace

std::wstring ExpandSuitePath(std::wstring_view path) {
  const std::wstring_view text = UntilNul(path);
  // The shell would make "\" of nothing: the current drive's root.
  if (text.empty()) return {};
  // The registry is asked for the suite folder only when the path needs it.
  const bool needsSuite = StartsWithNoCase(text, kSuitePathPrefix);
  const std::optional<std::wstring> replaced =
      ReplaceSuitePrefix(text, needsSuite ? GetSuiteFolder() : std::wstring());
  if (!replaced) return {};

  wchar_t expanded[kExpandedCapacity] = {};
  const DWORD length = ExpandEnvironmentStringsW(replaced->c_str(), expanded, kExpandedCapacity);
  if (length == 0 || length > kExpandedCapacity) return {};
  wchar_t canonical[MAX_PATH] = {};
  if (lstrlenW(expanded) >= MAX_PATH || !PathCanonicalizeW(canonical, expanded)) return {};
  return canonical;
}

}  // namespace orvane
