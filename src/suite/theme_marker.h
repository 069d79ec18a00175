// The version a suite theme or skin file carries in its last bytes, as
// <!--Velskin ver="13.0.0.1071"...
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// How many bytes from the end of the file the marker is looked for in.
inline constexpr std::size_t kThemeMarkerWindow = 256;

// The version after the last marker in tail, up to the next double quote;
// nothing when there is no marker, no closing quote, or the version would
// not be shorter than capacity characters.
std::optional<std::wstring> FindThemeVersion(std::string_view tail, std::size_t capacity);

}  // namespace orvane
