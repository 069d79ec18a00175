// A suite folder of the test's own holding the world's signed account
// modules, the App Paths record pointing at it, and the suite's resident
// process started from it (which holds the login state) until the end.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "suite/account_world_win.h"
#include "support/host_path_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"

namespace orvane::test {

inline constexpr wchar_t kAppPathsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe";

struct SuiteFile {
  const char* variable;    // the build's file, named by the environment
  const wchar_t* relative; // its place in the suite folder
};

class SuiteAccountWorld {
 public:
  SuiteAccountWorld(const wchar_t* name, const std::vector<SuiteFile>& files)
      : folder_(name), appPath_(HKEY_LOCAL_MACHINE, kAppPathsKey, L"Path") {
    for (const SuiteFile& file : files) {
      const std::wstring target = folder_.MakeParents(file.relative);
      EXPECT_TRUE(CopyFileW(HostPathFromEnvironment(file.variable).c_str(), target.c_str(), FALSE))
          << file.variable;
    }
    appPath_.SetString(folder_.path());
    ClearAccount();
  }
  ~SuiteAccountWorld() {
    StopResident();
    ClearAccount();
  }
  SuiteAccountWorld(const SuiteAccountWorld&) = delete;
  SuiteAccountWorld& operator=(const SuiteAccountWorld&) = delete;

  const ScratchFolder& folder() const { return folder_; }
  ScopedRegistryValue& appPath() { return appPath_; }

  // The resident from the build (it need not lie in the suite folder).
  bool StartResident() {
    std::wstring path = HostPathFromEnvironment("ORVANE_VELEXPHOST_EXE");
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
      return false;
    }
    CloseHandle(info.hThread);
    resident_ = info.hProcess;
    for (int i = 0; i < 200 && !FindWindowW(world::kResidentClass, nullptr); ++i) Sleep(50);
    return FindWindowW(world::kResidentClass, nullptr) != nullptr;
  }

  void StopResident() {
    if (const HWND window = FindWindowW(world::kResidentClass, nullptr)) PostMessageW(window, WM_CLOSE, 0, 0);
    if (resident_) {
      WaitForSingleObject(resident_, 10000);
      CloseHandle(resident_);
      resident_ = nullptr;
    }
  }

  static void ClearAccount() { RegDeleteKeyW(HKEY_CURRENT_USER, world::kAccountKey); }

  static bool LogIn(const world::WorldAccount& account) {
    world::StoreAccount(account);
    return world::TellResident(world::kLogin);
  }
  static bool LogOut() { return world::TellResident(world::kLogout); }

 private:
  ScratchFolder folder_;
  ScopedRegistryValue appPath_;
  HANDLE resident_ = nullptr;
};

}  // namespace orvane::test
