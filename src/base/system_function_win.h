// Functions that only some Windows versions export, looked up at run time in
// a module the process has already loaded.
#pragma once

#include <windows.h>

#include "base/loaded_module_win.h"

namespace orvane {

// The export of an already loaded system module, or null when the module or
// the export is absent.
FARPROC FindSystemExport(const wchar_t* moduleName, const char* exportName);

template <typename Function>
Function FindSystemFunction(const wchar_t* moduleName, const char* exportName) {
  return ExportOf<Function>(GetModuleHandleW(moduleName), exportName);
}

}  // namespace orvane
