// UTF-8 for the program's wide texts (JSON, traces, host paths), through the
// core's conversions: ill-formed input becomes U+FFFD either way.
#pragma once

#include <string>
#include <string_view>

#include "base/page_text_win.h"
#include "base/utf_convert.h"

namespace orvane {

inline std::string WideToUtf8(std::wstring_view text) { return Utf16ToUtf8(ToPageText(text)); }
inline std::wstring Utf8ToWide(std::string_view text) { return FromPageText(Utf8ToUtf16(text)); }

}  // namespace orvane
