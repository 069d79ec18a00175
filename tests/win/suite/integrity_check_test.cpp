// The suite's file-integrity check on files the test lays into a suite
// folder of its own: the world's signed module, its unsigned build, and one
// signed by another publisher.
#include "suite/integrity_check_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "support/host_path_win.h"
#include "support/message_box_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"

namespace orvane {
namespace {

using test::ScopedRegistryValue;
using test::ScratchFolder;

constexpr wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe";

struct Outcome {
  bool passed = false;
  int notices = 0;
};

// Runs the check on a worker thread, as the notice blocks its caller, and
// answers every notice that appears meanwhile.
Outcome RunAnsweringNotices(const std::function<bool()>& check) {
  Outcome outcome;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    outcome.passed = check();
    done = true;
  });
  HWND answered = nullptr;
  while (!done) {
    const test::FoundBox box = test::FindMessageBox(GetCurrentProcessId());
    if (box.window && box.window != answered) {
      ++outcome.notices;
      EXPECT_EQ(box.title, kDamagedSuiteTitle);
      EXPECT_EQ(box.text, kDamagedSuiteText);
      test::PressOk(box.window);
      answered = box.window;
    }
    Sleep(20);
  }
  worker.join();
  return outcome;
}

Outcome CheckAnsweringNotices(const std::wstring& path) {
  return RunAnsweringNotices([&] { return PassesSuiteIntegrityCheck(path); });
}

bool CopyInto(const char* variable, const std::wstring& destination) {
  const std::wstring source = test::HostPathFromEnvironment(variable);
  return !source.empty() && CopyFileW(source.c_str(), destination.c_str(), FALSE);
}

struct Case {
  const wchar_t* name;
  std::wstring path;
  bool passes;
  int notices;
  SuiteFileVerdict verdict;  // the decision alone, which never tells anyone
};

TEST(IntegrityCheckTest, AcceptsOnlyTheMakersFilesInsideTheSuiteFolder) {
  ScratchFolder suite(L"orvane-integrity\\VelSafe");
  ScratchFolder outside(L"orvane-integrity\\VelSafeX");
  ScopedRegistryValue suitePath(HKEY_LOCAL_MACHINE, kAppPaths, L"Path");
  suitePath.SetString(suite.path());
  CreateDirectoryW((suite / L"Utils").c_str(), nullptr);
  ASSERT_TRUE(CopyInto("ORVANE_SIGNED_DLL", suite / L"CrashReport.dll"));
  ASSERT_TRUE(CopyInto("ORVANE_SIGNED_DLL", suite / L"Utils\\VelFeedback.exe"));
  ASSERT_TRUE(CopyInto("ORVANE_UNSIGNED_DLL", suite / L"Unsigned.dll"));
  ASSERT_TRUE(CopyInto("ORVANE_FOREIGN_DLL", suite / L"Foreign.dll"));
  ASSERT_TRUE(CopyInto("ORVANE_SIGNED_DLL", outside / L"CrashReport.dll"));

  std::wstring upper = suite / L"CrashReport.dll";
  CharUpperW(upper.data());

  // In order: the notice comes with the first file of the suite refused, and only then.
  const Case cases[] = {
      {L"signed", suite / L"CrashReport.dll", true, 0, SuiteFileVerdict::kTrusted},
      {L"signed, in a subfolder", suite / L"Utils\\VelFeedback.exe", true, 0, SuiteFileVerdict::kTrusted},
      {L"signed, other letter case", upper, true, 0, SuiteFileVerdict::kTrusted},
      {L"missing", suite / L"Absent.dll", false, 0, SuiteFileVerdict::kMissing},
      // Files outside the suite are refused without a word: they are not the suite's.
      {L"outside, in a folder sharing the name's start", outside / L"CrashReport.dll", false, 0, SuiteFileVerdict::kOutsideSuite},
      {L"a .. escape", suite / L"..\\VelSafeX\\CrashReport.dll", false, 0, SuiteFileVerdict::kOutsideSuite},
      {L"unsigned", suite / L"Unsigned.dll", false, 1, SuiteFileVerdict::kNotMakers},
      {L"another publisher", suite / L"Foreign.dll", false, 0, SuiteFileVerdict::kNotMakers},
      {L"the folder itself", suite.path(), false, 0, SuiteFileVerdict::kMissing},
      {L"empty", L"", false, 0, SuiteFileVerdict::kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    const Outcome judged = RunAnsweringNotices([&] { return JudgeSuiteFile(c.path) == c.verdict; });
    EXPECT_TRUE(judged.passed);
    EXPECT_EQ(judged.notices, 0);
    const Outcome outcome = CheckAnsweringNotices(c.path);
    EXPECT_EQ(outcome.passed, c.passes);
    EXPECT_EQ(outcome.notices, c.notices);
  }

  // Without the suite nothing is trusted, and nothing is said.
  suitePath.Delete();
  EXPECT_EQ(JudgeSuiteFile(suite / L"CrashReport.dll"), SuiteFileVerdict::kNoSuite);
  const Outcome none = CheckAnsweringNotices(suite / L"CrashReport.dll");
  EXPECT_FALSE(none.passed);
  EXPECT_EQ(none.notices, 0);
}

}  // namespace
}  // namespace orvane
