// Starting a program in the prefix and waiting for it, for tests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/kernel_handle_win.h"

namespace orvane::test {

// Runs "program" arguments, waits up to timeoutMs and answers its exit code;
// nothing when it could not start or did not end in time (it is then killed).
inline std::optional<DWORD> RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                       DWORD timeoutMs = 60000) {
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return std::nullopt;
  }
  const KernelHandle thread(process.hThread);
  const KernelHandle child(process.hProcess);
  if (WaitForSingleObject(child.get(), timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(child.get(), 1);
    WaitForSingleObject(child.get(), 5000);
    return std::nullopt;
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(child.get(), &code)) return std::nullopt;
  return code;
}

}  // namespace orvane::test
