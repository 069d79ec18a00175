// Loading the suite's modules only from where they may be trusted.
#pragma once

#include <windows.h>

#include "base/library_loader_win.h"

namespace orvane {

// The four account modules and the network module are loaded as the suite
// loads them, so their own dependencies may lie beside them or beside the
// program; the public modules and the tray-login module keep System32 alone.
inline constexpr DependencySearch kAccountAndNetworkModuleSearch = DependencySearch::kLibraryProgramAndSystem32;

// Loads one of the suite's modules by its full path: a module of that name
// already in the process is loaded again from where it was found; any other
// only after the suite's file-integrity check accepts it. search says where
// the module's own dependencies may come from. Null on refusal or failure.
HMODULE LoadTrustedLibrary(const wchar_t* name, DependencySearch search = DependencySearch::kSystem32);

}  // namespace orvane
