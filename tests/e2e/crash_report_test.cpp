// The suite's crash reporter as Orvane.exe uses it in every role: started
// once and told of the exit once when the suite's copy is genuine; neither
// when it is not, and then the user hears that the suite is damaged.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "suite/integrity_check_win.h"
#include "suite/suite_folder_win.h"
#include "support/host_path_win.h"
#include "support/message_box_win.h"
#include "support/process_win.h"
#include "support/quick_runtime_win.h"

namespace orvane {
namespace {

std::wstring TracePath() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"VelSafeCrashReport.log";
}

// The crash reporter's calls made by one process, in order.
std::vector<std::string> CallsOf(DWORD processId) {
  std::ifstream trace{std::filesystem::path(TracePath())};
  std::vector<std::string> calls;
  std::string event;
  unsigned long id = 0;
  while (trace >> event >> id) {
    if (id == processId) calls.push_back(event);
  }
  return calls;
}

const wchar_t* const kRoles[] = {
    L"",
    L"--type=renderer --lang=zh-CN",
    L"/UpdateLink=",
    L"/UpdateLink=42 --type=gpu-process",
    L"/Min /ExtParam=&from=link",
};

class CrashReportTest : public testing::Test {
 protected:
  void SetUp() override {
    exe_ = test::HostPathFromEnvironment("ORVANE_EXE");
    suiteCopy_ = GetSuiteFolder() + L"\\CrashReport.dll";
    ASSERT_NE(GetFileAttributesW(suiteCopy_.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the world is not installed";
    DeleteFileW(TracePath().c_str());
  }

  test::QuickRuntime quickRuntime_;  // the start-up is looked at here, not the browser
  std::wstring exe_;
  std::wstring suiteCopy_;
};

TEST_F(CrashReportTest, EveryRoleStartsAndEndsTheReporterOnce) {
  for (const wchar_t* role : kRoles) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(role)));
    const test::RunResult run = test::Run(exe_, role);
    EXPECT_EQ(run.exitCode, std::optional<DWORD>(0));
    EXPECT_EQ(CallsOf(run.processId), (std::vector<std::string>{"Initialize", "OnExiting"}));
  }
}

TEST_F(CrashReportTest, AnUnsignedReporterIsNotUsedAndTheUserIsTold) {
  const std::wstring genuine = suiteCopy_ + L".genuine";
  ASSERT_TRUE(MoveFileExW(suiteCopy_.c_str(), genuine.c_str(), MOVEFILE_REPLACE_EXISTING));
  const std::wstring unsigned_ = test::HostPathFromEnvironment("ORVANE_UNSIGNED_CRASH_REPORT");
  ASSERT_TRUE(CopyFileW(unsigned_.c_str(), suiteCopy_.c_str(), FALSE));

  int notices = 0;
  HWND answered = nullptr;
  const test::RunResult run = test::Run(exe_, L"", [&](DWORD processId) {
    const test::FoundBox box = test::FindMessageBox(processId);
    if (!box.window || box.window == answered) return;
    ++notices;
    EXPECT_EQ(box.title, kDamagedSuiteTitle);
    EXPECT_EQ(box.text, kDamagedSuiteText);
    test::PressOk(box.window);
    answered = box.window;
  });

  EXPECT_TRUE(MoveFileExW(genuine.c_str(), suiteCopy_.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(run.exitCode, std::optional<DWORD>(0));
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(CallsOf(run.processId).empty());
}

}  // namespace
}  // namespace orvane
