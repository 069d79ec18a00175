// Expanding the paths the page gives: "%VelSafe%", environment variables,
// then "." and ".." steps.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The path with "%VelSafe%" and environment variables expanded and its "."
// and ".." steps removed; empty when it cannot be expanded within 520
// characters, canonicalised within 260, or needs a suite that is absent.
std::wstring ExpandSuitePath(std::wstring_view path);

}  // namespace orvane
