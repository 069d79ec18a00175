// The world's account control (VelAccountCtl.exe in the prefix), run to its
// end: the tests log the suite's user in and out with it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/kernel_handle_win.h"

namespace orvane::test {

inline constexpr wchar_t kAccountControl[] = L"C:\\orvane-world\\VelAccountCtl.exe";

// One argument as the C runtime splits it back: quotes and the backslashes
// before them escaped.
inline std::wstring QuotedArgument(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// Its exit status (99 when it did not start), waiting up to 30 s.
inline DWORD RunAccountControl(const std::vector<std::wstring>& arguments) {
  std::wstring commandLine = QuotedArgument(kAccountControl);
  for (const std::wstring& argument : arguments) commandLine += L" " + QuotedArgument(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(kAccountControl, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    return 99;
  }
  const KernelHandle process(info.hProcess);
  const KernelHandle thread(info.hThread);
  WaitForSingleObject(process.get(), 30000);
  DWORD code = 99;
  GetExitCodeProcess(process.get(), &code);
  return code;
}

}  // namespace orvane::test
