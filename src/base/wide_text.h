// Small wide-text helpers shared by the portable core. They make no
// assumption about the width of wchar_t.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Leading and trailing white space removed, as iswspace defines it.
std::wstring_view TrimWhiteSpace(std::wstring_view text);

// Case-insensitive comparisons, folding each character with towlower.
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool ContainsNoCase(std::wstring_view text, std::wstring_view needle);

}  // namespace orvane
