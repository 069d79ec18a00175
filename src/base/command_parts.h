// Splitting a registered or page-given command line into its program and its
// arguments, the way the shell's path functions split them: the arguments
// begin after the first space outside double quotes.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The text after the first space outside quotes; empty when there is none.
std::wstring_view CommandArguments(std::wstring_view command);

// The text before that space (the program, possibly quoted); the whole text,
// less one trailing space, when there are no arguments.
std::wstring_view CommandProgram(std::wstring_view command);

// A path wrapped in double quotes without them; any other text unchanged.
std::wstring_view UnquoteSpaces(std::wstring_view path);

// The text up to its first NUL: what a Windows function receiving it sees.
std::wstring_view UntilNul(std::wstring_view text);

}  // namespace orvane
