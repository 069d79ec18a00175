// Splitting the process's command text into elements, the way the shell does.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// The elements of commandText as CommandLineToArgvW splits them. An empty
// text has no elements (CommandLineToArgvW would answer the program's path).
std::vector<std::wstring> SplitCommandLine(const wchar_t* commandText);

}  // namespace orvane
