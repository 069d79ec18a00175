#include "base/library_loader_win.h"

#include "base/system_function_win.h"

namespace orvane {

DWORD LibraryLoadFlags() {
  static const DWORD flags =
      FindSystemExport(L"Kernel32.dll", "AddDllDirectory") ? LOAD_LIBRARY_SEARCH_SYSTEM32 : 0;
  return flags;
}

HMODULE LoadLibraryFromPath(const wchar_t* fullPath) {
  return LoadLibraryExW(fullPath, nullptr, LibraryLoadFlags());
}

}  // namespace orvane
