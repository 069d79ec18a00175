// The suite's crash reporter as the program sees it: two exports that note
// each call, "<event> <process id>", in "%TEMP%\VelSafeCrashReport.log".
#include <windows.h>

#include <string>

#include "suite/suite_exports_win.h"
#include "world_trace_win.h"

namespace {

void Trace(const wchar_t* event) {
  orvane::world::AppendTrace(L"VelSafeCrashReport.log",
                             std::wstring(event) + L" " + std::to_wstring(GetCurrentProcessId()));
}

}  // namespace

extern "C" __declspec(dllexport) void WINAPI Initialize() { Trace(L"Initialize"); }
extern "C" __declspec(dllexport) void WINAPI OnExiting() { Trace(L"OnExiting"); }

// Both exports must have the types the program calls them with.
[[maybe_unused]] constexpr orvane::suite::CrashReportInitialize kInitializeType = &Initialize;
[[maybe_unused]] constexpr orvane::suite::CrashReportOnExiting kOnExitingType = &OnExiting;
