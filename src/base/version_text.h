// Four-field version texts ("13.0.0.1071") as the suite writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orvane {

using VersionFields = std::array<std::uint16_t, 4>;

// Reads up to four dotted decimal fields; reading stops at the first field
// that is not a number, and missing fields are 0. Each field keeps its low
// 16 bits, as a 16-bit read of the number would.
VersionFields ParseVersionText(std::wstring_view text);

// -1, 0 or 1 as a is older than, equal to or newer than b, field by field as
// unsigned 16-bit numbers. An empty text on either side compares equal.
int CompareVersions(std::wstring_view a, std::wstring_view b);

}  // namespace orvane
