/*
 * Looks up exports only in modules already loaded: GetModuleHandleW never loads one, and ExportOf
 * answers null for a null module.
 */
#include "base/system_function_win.h"

namespace orvane {

FARPROC FindSystemExport(const wchar_t* moduleName, const char* exportName) {
  return ExportOf<FARPROC>(GetModuleHandleW(moduleName), exportName);
}

}  // namespace orvane
