// The exports of the suite's modules that the program calls. The suite's
// stand-ins in world/ are built from these same declarations.
#pragma once

#include <windows.h>
#include <unknwn.h>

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

// "guardmon\\VelTrayLogin.tpi": the suite's environment state. The two state
// exports answer a zero-terminated ANSI text that the module owns until it is
// given back through "FreeMiniEnvBuf", or null when they have none.
using MiniEnvStateText = char*(WINAPI*)();
using MiniEnvFreeBuffer = void(WINAPI*)(char* buffer);
inline constexpr char kGetMiniEnvState[] = "GetMiniEnvState";
inline constexpr char kGetMiniEnvStateEncrypted[] = "GetMiniEnvStateEncrypted";
inline constexpr char kFreeMiniEnvBuf[] = "FreeMiniEnvBuf";

// The base module's machine-identifier objects, one per identifier, handed
// out by "CreateObject" for these interface ids.
inline constexpr GUID kMidInterfaceId = {
    0x6E2B9D47, 0x1C8A, 0x4F3E, {0xB5, 0xD0, 0x7A, 0x94, 0xC2, 0xE1, 0xF8, 0x56}};
inline constexpr GUID kMid2InterfaceId = {
    0x9F41A3C8, 0x2E7D, 0x4B6A, {0x8C, 0x15, 0xD3, 0xE0, 0xB7, 0xA2, 0x94, 0x6F}};

// The only operation the program calls besides Release: slot 3 writes the
// identifier and its ending zero into buffer, capacity characters at most.
// COM objects end through Release, never through a destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
struct IMachineIdText : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetText(wchar_t* buffer, DWORD capacity) = 0;
};
#pragma GCC diagnostic pop

}  // namespace orvane::suite
