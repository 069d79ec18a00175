// The program's common library loader: full paths only, and on systems that
// support it, dependencies resolved from System32 rather than the search path.
#pragma once

#include <windows.h>

namespace orvane {

// LOAD_LIBRARY_SEARCH_SYSTEM32 when Kernel32 exports AddDllDirectory (asked
// once per process), else 0.
DWORD LibraryLoadFlags();

// Loads the library at fullPath with LibraryLoadFlags(); null on failure.
HMODULE LoadLibraryFromPath(const wchar_t* fullPath);

}  // namespace orvane
