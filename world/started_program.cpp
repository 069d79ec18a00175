// A program of the world that only notes how it was started: one line per
// start, "<program> <command line>", in "%TEMP%\<trace file>". Each target
// names its trace file with ORVANE_STARTS_TRACE, so a test can tell which
// program was started (the maker's browser, a suite tool, the system's
// browser) and with what.
#include <windows.h>

#include <string>

#include "world_trace_win.h"

#ifndef ORVANE_STARTS_TRACE
#error "ORVANE_STARTS_TRACE names the trace file, e.g. \"VelbrowStarts.log\""
#endif

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  orvane::world::AppendTrace(L"" ORVANE_STARTS_TRACE, std::wstring(program) + L" " + GetCommandLineW());
  return 0;
}
