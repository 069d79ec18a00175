// Starting a program in the prefix and waiting for it, for tests.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "base/kernel_handle_win.h"

namespace orvane::test {

struct RunResult {
  std::optional<DWORD> exitCode;  // nothing when it could not start or did not end in time
  DWORD processId = 0;
};

// Runs "program" arguments and waits up to timeoutMs, calling whileRunning
// with the process id every 50 ms meanwhile (to answer a dialog, say). A
// process still running at the end is killed.
inline RunResult Run(const std::wstring& program, const std::wstring& arguments,
                     const std::function<void(DWORD)>& whileRunning = {}, DWORD timeoutMs = 60000) {
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  RunResult result;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return result;
  }
  const KernelHandle thread(process.hThread);
  const KernelHandle child(process.hProcess);
  result.processId = process.dwProcessId;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  DWORD wait = WAIT_TIMEOUT;
  while (wait == WAIT_TIMEOUT && GetTickCount64() < deadline) {
    if (whileRunning) whileRunning(result.processId);
    wait = WaitForSingleObject(child.get(), 50);
  }
  if (wait != WAIT_OBJECT_0) {
    TerminateProcess(child.get(), 1);
    WaitForSingleObject(child.get(), 5000);
    return result;
  }
  DWORD code = 0;
  if (GetExitCodeProcess(child.get(), &code)) result.exitCode = code;
  return result;
}

// The exit code of "program" arguments, run to its end.
inline std::optional<DWORD> RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                       DWORD timeoutMs = 60000) {
  return Run(program, arguments, {}, timeoutMs).exitCode;
}

}  // namespace orvane::test
