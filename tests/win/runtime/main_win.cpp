// The runtime tests' program. Started by the runtime with a --type= switch
// it plays the runtime's child process, as Orvane.exe does; otherwise it
// runs the tests.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cwchar>

#include "test_host_win.h"

int main(int argc, char** argv) {
  if (std::wcsstr(GetCommandLineW(), L"--type=")) return orvane::test::RunChildRole(GetModuleHandleW(nullptr));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  CoUninitialize();
  return result;
}
