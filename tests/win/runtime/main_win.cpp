// The runtime tests' program. Started by the runtime with a --type= switch
// it plays the runtime's child process, as Orvane.exe does; started with
// --hold it plays a host that runs a page until it is ended from outside
// (the tests of how a host's end ends its engine); otherwise it runs the
// tests.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "test_host_win.h"

namespace {

// --hold <user-data folder> <url>: a host whose loop ends only when the
// runtime ends it (or after ten minutes).
int Hold() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count != 4) return 2;
  orvane::test::TestHost host(arguments[2], arguments[3]);
  LocalFree(arguments);
  host.deadlineMs = 600000;
  return host.Run() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::wcsstr(GetCommandLineW(), L"--type=")) return orvane::test::RunChildRole(GetModuleHandleW(nullptr));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (argc > 1 && std::strcmp(argv[1], orvane::test::kHoldSwitch) == 0) return Hold();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  CoUninitialize();
  return result;
}
