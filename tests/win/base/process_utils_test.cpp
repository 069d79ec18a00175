// Privileges and process image paths against the prefix's real processes.
#include "base/process_utils_win.h"

#include <gtest/gtest.h>

#include <string>

#include "base/device_drive_map.h"
#include "base/module_path_win.h"

namespace orvane {
namespace {

TEST(ProcessUtilsTest, EnablesKnownPrivilegesOnly) {
  EXPECT_TRUE(EnablePrivilege(L"SeDebugPrivilege"));
  EXPECT_TRUE(EnablePrivilege(L"SeShutdownPrivilege"));
  EXPECT_FALSE(EnablePrivilege(L"SeNoSuchPrivilege"));
}

TEST(ProcessUtilsTest, ImagePathOfThisProcessIsItsDrivePathInUpperCase) {
  wchar_t path[MAX_PATH] = {};
  ASSERT_TRUE(GetProcessImagePath(GetCurrentProcessId(), path, MAX_PATH));
  EXPECT_EQ(std::wstring(path), ToUpperText(ProcessImageFileName()));
  EXPECT_EQ(path[1], L':');
}

TEST(ProcessUtilsTest, ImagePathNeedsRoomAndAProcess) {
  wchar_t path[MAX_PATH] = {L'u', L'\0'};
  EXPECT_FALSE(GetProcessImagePath(GetCurrentProcessId(), path, 99));
  EXPECT_STREQ(path, L"u");
  EXPECT_FALSE(GetProcessImagePath(GetCurrentProcessId(), nullptr, MAX_PATH));
  EXPECT_FALSE(GetProcessImagePath(0xFFFFFFF0u, path, MAX_PATH));
  EXPECT_STREQ(path, L"u");
}

TEST(ProcessUtilsTest, ImagePathIsCutToTheCapacity) {
  wchar_t path[MAX_PATH] = {};
  ASSERT_TRUE(GetProcessImagePath(GetCurrentProcessId(), path, 100));
  const std::wstring whole = ToUpperText(ProcessImageFileName());
  EXPECT_EQ(std::wstring(path), whole.substr(0, 99));
}

TEST(ProcessUtilsTest, DevicePathsBecomeDrivePaths) {
  wchar_t device[MAX_PATH] = {};
  ASSERT_NE(QueryDosDeviceW(L"C:", device, MAX_PATH), 0u);
  std::wstring path = ToUpperText(std::wstring(device) + L"\\Windows\\notepad.exe");
  ASSERT_TRUE(DeviceToDrivePath(path));
  EXPECT_EQ(path, L"C:\\WINDOWS\\NOTEPAD.EXE");
  std::wstring unknown = L"\\DEVICE\\NOSUCHVOLUME\\X";
  EXPECT_FALSE(DeviceToDrivePath(unknown));
  std::wstring empty;
  EXPECT_FALSE(DeviceToDrivePath(empty));
}

TEST(ProcessUtilsTest, RunAsDesktopUserNeedsTheDesktopShell) {
  // The prefix runs no Explorer, so there is no shell window to take a token from.
  ASSERT_EQ(GetShellWindow(), nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  wchar_t command[] = L"cmd.exe /c exit 7";
  EXPECT_FALSE(RunAsDesktopUser(nullptr, command, &startup, &info));
  EXPECT_EQ(info.hProcess, nullptr);
  EXPECT_EQ(info.dwProcessId, 0u);
}

}  // namespace
}  // namespace orvane
