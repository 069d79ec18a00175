// Command lines and how the shell's path functions split them: shared by the
// portable splitter's tests and the check that it agrees with the shell.
#pragma once

namespace orvane::test {

struct CommandSplitCase {
  const wchar_t* command;
  const wchar_t* program;    // the command without its arguments
  const wchar_t* unquoted;   // that program without surrounding quotes
  const wchar_t* arguments;
};

inline constexpr CommandSplitCase kCommandSplitCases[] = {
    {L"", L"", L"", L""},
    {L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe", L""},
    {L"C:\\Tools\\a.exe -x y", L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe", L"-x y"},
    {L"\"C:\\Program Files\\a.exe\" --open \"%1\"", L"\"C:\\Program Files\\a.exe\"",
     L"C:\\Program Files\\a.exe", L"--open \"%1\""},
    {L"\"C:\\Program Files\\a.exe\"", L"\"C:\\Program Files\\a.exe\"", L"C:\\Program Files\\a.exe", L""},
    // An unquoted path with a space is cut at the space.
    {L"C:\\Program Files\\a.exe", L"C:\\Program", L"C:\\Program", L"Files\\a.exe"},
    // Only a trailing space goes when nothing follows it.
    {L"a.exe ", L"a.exe", L"a.exe", L""},
    {L"a.exe  two", L"a.exe", L"a.exe", L" two"},
    {L" a.exe", L"", L"", L"a.exe"},
    // A quote left open keeps everything in the program.
    {L"\"C:\\a b\\c.exe -x", L"\"C:\\a b\\c.exe -x", L"\"C:\\a b\\c.exe -x", L""},
    {L"\"", L"\"", L"", L""},
    {L"\"\"", L"\"\"", L"", L""},
    // Quotes inside the program still pair up.
    {L"C:\\a\" \"b.exe x", L"C:\\a\" \"b.exe", L"C:\\a\" \"b.exe", L"x"},
    {L"\"C:\\a.exe\"x y", L"\"C:\\a.exe\"x", L"\"C:\\a.exe\"x", L"y"},
};

}  // namespace orvane::test
