#include "suite/theme_marker.h"

namespace orvane {

std::optional<std::wstring> FindThemeVersion(std::string_view tail, std::size_t capacity) {
  constexpr std::string_view kMarker = "<!--Velskin ver=\"";
  const std::size_t marker = tail.rfind(kMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  const std::string_view rest = tail.substr(marker + kMarker.size());
  const std::size_t quote = rest.find('"');
  if (quote == std::string_view::npos || quote >= capacity) return std::nullopt;
  std::wstring version;
  for (char c : rest.substr(0, quote)) version += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return version;
}

}  // namespace orvane
