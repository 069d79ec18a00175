// Text placed into script is always a JSON string: nothing a value holds can
// end its string or run as code.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Appends text as the inside of a JSON string literal: quote, backslash and
// control characters escaped, and the line and paragraph separators and
// unpaired surrogates as \u escapes, so the literal is also valid script.
void AppendJsonStringBody(std::u16string& out, std::u16string_view text);
// The same for ASCII text (Base64, hex, names): each byte one character,
// written straight into the page text without a UTF-16 copy of its own.
void AppendJsonStringBody(std::u16string& out, std::string_view ascii);

}  // namespace orvane
