/*
 * Loads a suite module, reusing the on-disk path of a same-named module already in the process and
 * otherwise requiring the suite's integrity check first.
 */
#include "suite/trusted_library_win.h"

#include "suite/integrity_check_win.h"

namespace orvane {

HMODULE LoadTrustedLibrary(const wchar_t* name, DependencySearch search) {
  if (!name || !*name) return nullptr;
  if (HMODULE loaded = GetModuleHandleW(name)) {
    wchar_t path[520] = {};
    const DWORD length = GetModuleFileNameW(loaded, path, 520);
    // A module already loaded is loaded again from its own path without the check. A path of 0 or
    // 520 characters means the name could not be read whole, so the code falls through to the
    // integrity check.
    if (length >= 1 && length <= 519) return LoadLibraryFromPath(path, search);
  }
  if (!PassesSuiteIntegrityCheck(name)) return nullptr;
  return LoadLibraryFromPath(name, search);
}

}  // namespace orvane
