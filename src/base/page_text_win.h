// Page texts are UTF-16 as the program's wide texts are on Windows.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::u16string ToPageText(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
inline std::wstring FromPageText(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

}  // namespace orvane
