#include "base/library_loader_win.h"

#include "base/system_function_win.h"

namespace orvane {

DWORD LibraryLoadFlags(DependencySearch search) {
  // The search flags came with AddDllDirectory: without it they are refused.
  static const bool hasSearchFlags = FindSystemExport(L"Kernel32.dll", "AddDllDirectory") != nullptr;
  if (!hasSearchFlags) return 0;
  return search == DependencySearch::kSystem32
             ? LOAD_LIBRARY_SEARCH_SYSTEM32
             : LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
}

HMODULE LoadLibraryFromPath(const wchar_t* fullPath, DependencySearch search) {
  // With no flags this is LoadLibraryW of the full path.
  return LoadLibraryExW(fullPath, nullptr, LibraryLoadFlags(search));
}

}  // namespace orvane
