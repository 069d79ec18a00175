// The browser's executables as the program sees them: programs with a
// version resource that note how they were started, one line per start,
// "<program> <command line>", in "%TEMP%\VelbrowStarts.log".
#include <windows.h>

#include "world_trace_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  orvane::world::AppendTrace(L"VelbrowStarts.log", std::wstring(program) + L" " + GetCommandLineW());
  return 0;
}
