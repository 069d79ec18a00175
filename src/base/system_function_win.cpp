#include "base/system_function_win.h"

namespace orvane {

FARPROC FindSystemExport(const wchar_t* moduleName, const char* exportName) {
  HMODULE module = GetModuleHandleW(moduleName);
  return module ? GetProcAddress(module, exportName) : nullptr;
}

}  // namespace orvane
