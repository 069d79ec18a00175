// A small library that the suite's modules import from their own folder or
// from the program's, as real modules import theirs. Each load is noted in
// "%TEMP%\VelKitLoads.log" as "Load <pid> <file it was loaded from>", so a
// test can tell which copy of it a process took.
#include <windows.h>

#include <string>

#include "world_trace_win.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(instance, path, MAX_PATH);
    orvane::world::AppendTrace(L"VelKitLoads.log",
                               L"Load " + std::to_wstring(GetCurrentProcessId()) + L" " + path);
  }
  return TRUE;
}

extern "C" __declspec(dllexport) int KitMark(void) { return 1; }
