// Paths the page may give relative to the suite: "%VelSafe%\..." names a
// file in the suite's install folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::wstring_view kSuitePathPrefix = L"%VelSafe%";

// The path with a leading "%VelSafe%" (any letter case, as environment
// names go) replaced by the suite folder. Nothing when the path needs the
// suite and there is none: "\Utils" must not stand for a folder at the
// drive's root.
std::optional<std::wstring> ReplaceSuitePrefix(std::wstring_view path, std::wstring_view suiteFolder);

}  // namespace orvane
