// Conversions between the program's text forms: wide, UTF-8, UTF-16 and ASCII.
//
// Wide texts are UTF-16 where wchar_t has 16 bits (Windows) and UTF-32 where
// it has 32 (the native build of the core); nothing here assumes either.
// JSON is UTF-8, and the page's script text is UTF-16. Every function takes
// a length, not a terminator: zeros inside a text are kept, and empty input
// gives empty output.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// UTF-8 and UTF-16. Ill-formed UTF-8 becomes U+FFFD, one per maximal
// ill-formed sequence; unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-8 and wide, with the same replacements (a 32-bit wide character that is
// a surrogate or past U+10FFFF becomes U+FFFD too).
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Wide and the page's UTF-16, losing nothing: where wchar_t has 16 bits the
// code units are copied; where it has 32, characters past U+FFFF become
// surrogate pairs and pairs become one character, while an unpaired
// surrogate stays as it is either way (a 32-bit character past U+10FFFF,
// which UTF-16 cannot hold, becomes U+FFFD).
std::u16string ToPageText(std::wstring_view text);
std::wstring FromPageText(std::u16string_view text);

// ASCII: each byte becomes the character of the same value (a byte past 0x7F
// reads as Latin-1), and a character past 0x7F becomes '?'.
std::wstring AsciiToWide(std::string_view text);
std::string WideToAscii(std::wstring_view text);

// Whether every byte is below 0x80: such text is the same bytes in UTF-8,
// ASCII and every ANSI code page.
bool IsAscii(std::string_view text);

}  // namespace orvane
