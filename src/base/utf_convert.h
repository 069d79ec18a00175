// UTF-8 and UTF-16 conversions for texts that cross the program's edges:
// JSON is UTF-8, the program and the page's script text are UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Ill-formed input becomes U+FFFD, one per maximal ill-formed sequence.
std::u16string Utf8ToUtf16(std::string_view text);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace orvane
