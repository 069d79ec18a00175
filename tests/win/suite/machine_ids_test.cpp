// Mid and Mid2 from the suite's base module: nothing without the suite, then
// fetched once when it is there, and kept for the process. The base module
// loads once per process, so these steps have a process of their own.
#include "suite/machine_ids_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/host_path_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"
#include "support/trace_file_win.h"

namespace orvane {
namespace {

constexpr wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe";

// The base module's trace lines of this process. The prefix reuses process
// ids, so earlier runs may have left lines under the same id.
std::size_t CallsOfThisProcess(const std::string& call) {
  return test::CountTraceLines(L"VelBaseCalls.log", call + " " + std::to_string(GetCurrentProcessId()));
}

struct CallCounts {
  std::size_t mid = CallsOfThisProcess("CreateObject Mid");
  std::size_t mid2 = CallsOfThisProcess("CreateObject Mid2");
  std::size_t midText = CallsOfThisProcess("GetText Mid");
  std::size_t mid2Text = CallsOfThisProcess("GetText Mid2");
};

TEST(MachineIdsTest, EmptyWithoutTheSuiteThenFetchedOnceAndKept) {
  const CallCounts before;
  test::ScratchFolder suite(L"orvane-machine-ids\\VelSafe");
  test::ScopedRegistryValue suitePath(HKEY_LOCAL_MACHINE, kAppPaths, L"Path");
  suitePath.Delete();
  EXPECT_EQ(GetMid(), L"");
  EXPECT_EQ(GetMid2(), L"");

  // A suite folder without its base module gives nothing either.
  suitePath.SetString(suite.path());
  EXPECT_EQ(GetMid(), L"");

  // The suite installed: the next requests of this same process succeed.
  const std::wstring base = test::HostPathFromEnvironment("ORVANE_VELBASE_DLL");
  ASSERT_TRUE(CopyFileW(base.c_str(), (suite / L"VelBase.dll").c_str(), FALSE));
  const std::wstring mid = GetMid();
  const std::wstring mid2 = GetMid2();
  EXPECT_FALSE(mid.empty());
  EXPECT_FALSE(mid2.empty());
  EXPECT_NE(mid, mid2);
  EXPECT_LE(mid.size(), 259u);
  EXPECT_LE(mid2.size(), 259u);

  // Later requests are served from what was kept.
  EXPECT_EQ(GetMid(), mid);
  EXPECT_EQ(GetMid2(), mid2);
  EXPECT_EQ(GetMid(), mid);
  const CallCounts after;
  EXPECT_EQ(after.mid - before.mid, 1u);
  EXPECT_EQ(after.mid2 - before.mid2, 1u);
  EXPECT_EQ(after.midText - before.midText, 1u);
  EXPECT_EQ(after.mid2Text - before.mid2Text, 1u);
}

}  // namespace
}  // namespace orvane
