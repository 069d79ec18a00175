// The program's common library loader: full paths only, and on systems that
// support it, dependencies resolved only from folders the program trusts.
#pragma once

#include <windows.h>

namespace orvane {

// Where a loaded library's own dependencies are looked for.
enum class DependencySearch {
  // System32 alone (LOAD_LIBRARY_SEARCH_SYSTEM32).
  kSystem32,
  // The library's own folder, the program's folder and System32
  // (LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS):
  // for modules that ship their dependencies beside them or beside the
  // program. Never the current folder or PATH.
  kLibraryProgramAndSystem32,
};

// The LoadLibraryExW flags for search when Kernel32 exports AddDllDirectory
// (asked once per process), else 0.
DWORD LibraryLoadFlags(DependencySearch search = DependencySearch::kSystem32);

// Loads the library at fullPath with LibraryLoadFlags(search); null on
// failure. Where the flags are missing, that is LoadLibraryW of the full path.
HMODULE LoadLibraryFromPath(const wchar_t* fullPath, DependencySearch search = DependencySearch::kSystem32);

}  // namespace orvane
