/*
 * Pulls the version text out of the last Velskin marker found in a file's tail bytes, converting
 * it from ASCII to a wide string.
 */
#include "suite/theme_marker.h"

#include "base/utf_convert.h"

namespace orvane {

std::optional<std::wstring> FindThemeVersion(std::string_view tail, std::size_t capacity) {
  constexpr std::string_view kMarker = "<!--Velskin ver=\"";
  // rfind takes the last marker, so an earlier one in the tail is ignored.
  const std::size_t marker = tail.rfind(kMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  const std::string_view rest = tail.substr(marker + kMarker.size());
  const std::size_t quote = rest.find('"');
  // The version must be shorter than capacity. For example, capacity 512 allows at most 511
  // characters, leaving room for the terminator in the caller's buffer.
  if (quote == std::string_view::npos || quote >= capacity) return std::nullopt;
  return AsciiToWide(rest.substr(0, quote));
}

}  // namespace orvane
