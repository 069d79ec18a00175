// Privileges and process image paths against the prefix's real processes.
#include "base/process_utils_win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/device_drive_map.h"
#include "base/module_path_win.h"

namespace orvane {
namespace {

// Known privilege names succeed and an unknown name returns false, so a false result covers names
// the system cannot look up as well as refusals.
TEST(ProcessUtilsTest, EnablesKnownPrivilegesOnly) {
  EXPECT_TRUE(EnablePrivilege(L"SeDebugPrivilege"));
  EXPECT_TRUE(EnablePrivilege(L"SeShutdownPrivilege"));
  EXPECT_FALSE(EnablePrivilege(L"SeNoSuchPrivilege"));
}

// The result matches ProcessImageFileName upper-cased, so GetProcessImagePath returns the path in
// upper case. The colon at index 1 shows a drive path such as C:\..., not a device path.
TEST(ProcessUtilsTest, ImagePathOfThisProcessIsItsDrivePathInUpperCase) {
  wchar_t path[MAX_PATH] = {};
  ASSERT_TRUE(GetProcessImagePath(GetCurrentProcessId(), path, MAX_PATH));
  EXPECT_EQ(std::wstring(path), ToUpperText(ProcessImageFileName()));
  EXPECT_EQ(path[1], L':');
}

// A capacity of 99 is refused outright. A null buffer and a process id with no process behind it
// also fail. After each failure the buffer still holds "u", so nothing is written when the call
// fails.
TEST(ProcessUtilsTest, ImagePathNeedsRoomAndAProcess) {
  wchar_t path[MAX_PATH] = {L'u', L'\0'};
  EXPECT_FALSE(GetProcessImagePath(GetCurrentProcessId(), path, 99));
  EXPECT_STREQ(path, L"u");
  EXPECT_FALSE(GetProcessImagePath(GetCurrentProcessId(), nullptr, MAX_PATH));
  EXPECT_FALSE(GetProcessImagePath(0xFFFFFFF0u, path, MAX_PATH));
  EXPECT_STREQ(path, L"u");
}

// With a capacity of 100 the path is cut rather than refused: 99 characters plus the terminator. A
// 120-character path would yield its first 99.
TEST(ProcessUtilsTest, ImagePathIsCutToTheCapacity) {
  wchar_t path[MAX_PATH] = {};
  ASSERT_TRUE(GetProcessImagePath(GetCurrentProcessId(), path, 100));
  const std::wstring whole = ToUpperText(ProcessImageFileName());
  EXPECT_EQ(std::wstring(path), whole.substr(0, 99));
}

// QueryDosDeviceW gives the device name behind C:, so the built text has the form of a device
// path. DeviceToDrivePath swaps that prefix for "C:". An unknown device or an empty text returns
// false.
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

// The current system time as one 64-bit count of 100 ns steps, joining FILETIME's two halves. This
// is the scale GetProcessStartTime is compared on below.
std::uint64_t Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

TEST(ProcessUtilsTest, StartTimeOrdersProcessesByTheirStart) {
  const std::optional<std::uint64_t> self = GetProcessStartTime(GetCurrentProcessId());
  ASSERT_TRUE(self.has_value());
  const std::uint64_t beforeChild = Now();
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring program = std::wstring(system) + L"\\notepad.exe";
  std::wstring commandLine = L"notepad.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // The child is created suspended so it exists to be queried without running anything. It is
  // terminated and its handles closed before the checks, so a failing assertion leaves no process
  // behind.
  ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                             nullptr, nullptr, &startup, &info));
  const std::optional<std::uint64_t> child = GetProcessStartTime(info.dwProcessId);
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  ASSERT_TRUE(child.has_value());
  // This test process started before the child, so its start time must be smaller.
  EXPECT_LT(*self, *child);
  // A creation time on the system clock (100 ns steps), not a duration.
  constexpr std::uint64_t kTenSeconds = 10ull * 1000 * 1000 * 10;
  // Ten seconds of slack on either side places the child's time around the moment it was created.
  // This rules out the value being a duration.
  EXPECT_GE(*child + kTenSeconds, beforeChild);
  EXPECT_LE(*child, Now() + kTenSeconds);
}

TEST(ProcessUtilsTest, StartTimeNeedsAProcess) {
  EXPECT_EQ(GetProcessStartTime(0xFFFFFFF0u), std::nullopt);
}

TEST(ProcessUtilsTest, RunAsDesktopUserNeedsTheDesktopShell) {
  // The prefix runs no Explorer, so there is no shell window to take a token from.
  ASSERT_EQ(GetShellWindow(), nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  wchar_t command[] = L"cmd.exe /c exit 7";
  // With no shell window, RunAsDesktopUser fails without starting anything and leaves the process
  // information zeroed.
  EXPECT_FALSE(RunAsDesktopUser(nullptr, command, &startup, &info));
  EXPECT_EQ(info.hProcess, nullptr);
  EXPECT_EQ(info.dwProcessId, 0u);
}

}  // namespace
}  // namespace orvane
