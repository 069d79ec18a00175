// Loading the suite's modules only from where they may be trusted.
#pragma once

#include <windows.h>

namespace orvane {

// Loads one of the suite's modules by its full path: a module of that name
// already in the process is loaded again from where it was found; any other
// only after the suite's file-integrity check accepts it. Null on refusal
// or failure.
HMODULE LoadTrustedLibrary(const wchar_t* name);

}  // namespace orvane
