// Orvane.exe hands its thread to the installed browser's runtime: the main
// role to chrome.dll, a runtime child to chrome_child.dll. Without the
// browser's records both roles end silently.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/host_path_win.h"
#include "support/process_win.h"
#include "support/quick_runtime_win.h"
#include "support/registry_value_win.h"

namespace orvane {
namespace {

// Entries are read from this file in the temp folder. SetUp deletes it so each test sees only its
// own runs.
std::wstring TracePath() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"VelbrowRuntime.log";
}

// "<role> <user-data folder>" for each entry the process made.
std::vector<std::string> EntriesOf(DWORD processId) {
  std::ifstream trace{std::filesystem::path(TracePath())};
  std::vector<std::string> entries;
  std::string role;
  unsigned long id = 0;
  std::string rest;
  // Each line is "<role> <process id><rest>", and lines of other processes are skipped. rest keeps
  // its leading space, so an entry reads "main " plus the folder. Reading stops at the first line
  // that does not start with a word and a number.
  while (trace >> role >> id && std::getline(trace, rest)) {
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
    if (id == processId) entries.push_back(role + rest);
  }
  return entries;
}

std::string ExpectedUserData() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::string narrow;
  for (const wchar_t* c = temp; *c; ++c) narrow += static_cast<char>(*c);
  // The user-data folder expected for both roles: the temp folder followed by Orvane\chromeshell.
  return narrow + "Orvane\\chromeshell";
}

class RuntimeEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    exe_ = test::HostPathFromEnvironment("ORVANE_EXE");
    DeleteFileW(TracePath().c_str());
  }
  test::QuickRuntime quickRuntime_;  // the entries are what is looked at here
  std::wstring exe_;
};

TEST_F(RuntimeEntryTest, EachRoleEntersItsRuntimeLibrary) {
  // "/ExtParam=..." runs the main role and "--type=renderer" runs a runtime child. Each must make
  // exactly one entry tagged with its role.
  const test::RunResult main = test::Run(exe_, L"/ExtParam=&from=link");
  EXPECT_EQ(main.exitCode, std::optional<DWORD>(0));
  EXPECT_EQ(EntriesOf(main.processId), (std::vector<std::string>{"main " + ExpectedUserData()}));

  const test::RunResult child = test::Run(exe_, L"--type=renderer --lang=zh-CN");
  EXPECT_EQ(child.exitCode, std::optional<DWORD>(0));
  EXPECT_EQ(EntriesOf(child.processId), (std::vector<std::string>{"child " + ExpectedUserData()}));

  // The campaign role never starts the runtime.
  const test::RunResult campaign = test::Run(exe_, L"/UpdateLink=7 --type=renderer");
  EXPECT_EQ(campaign.exitCode, std::optional<DWORD>(0));
  EXPECT_TRUE(EntriesOf(campaign.processId).empty());
}

TEST_F(RuntimeEntryTest, WithoutTheBrowsersRecordsBothRolesEndSilently) {
  const wchar_t* const kRecords[][2] = {
      {L"Software\\Vel\\Velbrow6\\Update\\ClientState\\{7C1D4E2A-9B36-4F05-8A21-3E6F0D5B9C47}",
       L"UninstallString"},
      {L"Software\\Vel\\Velbrow6\\Chrome", L"last_install_path"},
      {L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Velbrow6.exe", L"Path"},
      {L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velbrow6", L"InstallLocation"},
  };
  // The ScopedRegistryValue objects stay alive in removed for the whole test, across both role
  // runs.
  std::vector<std::unique_ptr<test::ScopedRegistryValue>> removed;
  for (const auto& record : kRecords) {
    removed.push_back(std::make_unique<test::ScopedRegistryValue>(HKEY_CURRENT_USER, record[0], record[1]));
    removed.back()->Delete();
  }
  // Empty arguments run the main role, and "--type=renderer" runs the child. Each must exit 0 with
  // no entry.
  for (const wchar_t* role : {L"", L"--type=renderer"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(role)));
    const test::RunResult run = test::Run(exe_, role);
    EXPECT_EQ(run.exitCode, std::optional<DWORD>(0));
    EXPECT_TRUE(EntriesOf(run.processId).empty());
  }
}

}  // namespace
}  // namespace orvane
