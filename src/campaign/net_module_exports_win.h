// The suite's network module "VelNetBase.dll" as the program calls it. The
// world's stand-in is built from this same declaration.
#pragma once

#include <windows.h>

#include "campaign/curl_functions.h"

namespace orvane {

inline constexpr wchar_t kNetModuleFileName[] = L"VelNetBase.dll";

// "InitLibs": fills the table with libcurl's functions at their positions
// (curl::TablePosition); a negative result is failure.
using NetModuleInitLibs = int(WINAPI*)(curl::FunctionTable* table);
inline constexpr char kNetModuleInitLibs[] = "InitLibs";

}  // namespace orvane
