// What the start-up reads from the system, read from the real prefix.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "base/library_loader_win.h"
#include "base/module_path_win.h"
#include "campaign/program_records_win.h"
#include "base/windows_version_win.h"

namespace orvane {
namespace {

TEST(SystemFactsTest, WindowsTenIsReportedWithItsRealBuild) {
  // The prefix is Windows 10; GetVersionExW alone would say 6.2.
  const WindowsVersionNumbers v = GetWindowsVersionNumbers();
  EXPECT_EQ(v.major, 10u);
  EXPECT_EQ(v.minor, 0u);
  EXPECT_GT(v.build, 9200u);
  EXPECT_TRUE(IsVistaOrLater());
  EXPECT_TRUE(IsAfterWindows8());
  EXPECT_EQ(FormatWindowsVersion().rfind(L"10.0.", 0), 0u);
  // The same address comes back on each call, so the version information is read once and kept.
  EXPECT_EQ(&GetWindowsVersion(), &GetWindowsVersion());
  // 284 is the size of OSVERSIONINFOEXW, so the kept record is the extended form.
  EXPECT_EQ(GetWindowsVersion().dwOSVersionInfoSize, 284u);
}

TEST(SystemFactsTest, LibrariesResolveDependenciesFromSystem32) {
  // Only System32 is searched for dependencies. A path that does not exist yields null, while a
  // real system library loads.
  EXPECT_EQ(LibraryLoadFlags(), static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
  EXPECT_EQ(LoadLibraryFromPath(L"C:\\no\\such\\library.dll"), nullptr);
  wchar_t system[MAX_PATH] = {};
  ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
  EXPECT_NE(LoadLibraryFromPath((std::wstring(system) + L"\\version.dll").c_str()), nullptr);
}

TEST(SystemFactsTest, DesktopShortcutLivesOnTheUsersDesktop) {
  wchar_t desktop[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOP, FALSE));
  // The shortcut's fixed file name is joined to the desktop folder the shell reports.
  EXPECT_EQ(DesktopShortcutPath(), std::wstring(desktop) + L"\\VelOrvane.lnk");
}

// The name must end in ".exe" and name a file that exists.
TEST(SystemFactsTest, ProcessImageFileNameIsThisTest) {
  const std::wstring path = ProcessImageFileName();
  ASSERT_GT(path.size(), 4u);
  EXPECT_EQ(path.substr(path.size() - 4), L".exe");
  EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace orvane
