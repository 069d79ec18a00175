// Links handed to a browser's command line. A link comes from the page and
// is put into a registered command verbatim, so it must not be able to end
// its quotes or name a program for the shell to run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Longer links are refused.
inline constexpr std::size_t kMaxLinkLength = 8192;

// The link ready for a command line: only absolute "http:" and "https:"
// links, with spaces, double quotes and control characters percent-encoded;
// nothing for any other text.
std::optional<std::wstring> LinkForCommandLine(std::wstring_view url);

}  // namespace orvane
