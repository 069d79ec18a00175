// The browser runtime's version folders are compared as dotted texts.
#pragma once

#include <string_view>

namespace orvane {

// Negative, zero or positive as a is below, equal to or above b. Pieces
// between dots (empty ones dropped) are walked pairwise; at the first pair
// whose texts differ the answer is the difference of their decimal values,
// so "01" and "1" count as equal there. When every pair agrees, the text
// with more pieces is the greater.
long CompareDottedVersions(std::wstring_view a, std::wstring_view b);

}  // namespace orvane
