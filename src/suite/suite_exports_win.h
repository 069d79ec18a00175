// The exports of the suite's modules that the program calls. The suite's
// stand-ins in world/ are built from these same declarations.
#pragma once

#include <windows.h>

#include <cstdint>

namespace orvane::suite {

// "CrashReport.dll": both take nothing and their results are not used.
using CrashReportInitialize = void(WINAPI*)();
using CrashReportOnExiting = void(WINAPI*)();
inline constexpr char kCrashReportInitialize[] = "Initialize";
inline constexpr char kCrashReportOnExiting[] = "OnExiting";

// A public module's export table: "InitLibs" fills up to `count` entries and
// leaves in `count` how many it filled.
struct ExportTable {
  std::uint32_t count;
  void* entries[256];
};

// "InitLibs": 0 keeps the module.
using PublicModuleInitLibs = int(WINAPI*)(ExportTable* table);
// "CreateObject": a COM-style object for an interface id.
using PublicModuleCreateObject = HRESULT(WINAPI*)(REFIID interfaceId, void** object);
inline constexpr char kInitLibs[] = "InitLibs";
inline constexpr char kCreateObject[] = "CreateObject";

}  // namespace orvane::suite
