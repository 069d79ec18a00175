// Functions that only some Windows versions export, looked up at run time in
// a module the process has already loaded.
#pragma once

#include <windows.h>

namespace orvane {

// The export of an already loaded system module, or null when the module or
// the export is absent.
FARPROC FindSystemExport(const wchar_t* moduleName, const char* exportName);

template <typename Function>
Function FindSystemFunction(const wchar_t* moduleName, const char* exportName) {
  // Export addresses are only usable through a cast to their real type.
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(FindSystemExport(moduleName, exportName)));
}

}  // namespace orvane
