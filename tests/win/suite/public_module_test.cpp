// The suite's base module loaded through its helper, once per process.
#include "suite/public_module_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/host_path_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"

namespace orvane {
namespace {

constexpr wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe";
constexpr GUID kUnknownInterface = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(PublicModuleTest, ModulePathMustBeADrivePathThatFits) {
  test::ScopedRegistryValue suitePath(HKEY_LOCAL_MACHINE, kAppPaths, L"Path");
  suitePath.SetString(L"\\\\server\\share\\VelSafe");
  EXPECT_EQ(CVelBaseExportFuncs().ModulePath(true), L"");
  EXPECT_EQ(CVelBaseExportFuncs().ModulePath(false), L"\\\\server\\share\\VelSafe\\VelBase.dll");
  suitePath.SetString(L"C:\\" + std::wstring(250, L'x'));
  EXPECT_EQ(CVelBaseExportFuncs().ModulePath(true), L"");
  suitePath.SetString(L"C:\\VelSafe");
  EXPECT_EQ(CVelBaseExportFuncs().ModulePath(true), L"C:\\VelSafe\\VelBase.dll");
}

TEST(PublicModuleTest, BaseModuleLoadsOnceAndFillsItsTable) {
  test::ScratchFolder suite(L"orvane-public-module\\VelSafe");
  test::ScopedRegistryValue suitePath(HKEY_LOCAL_MACHINE, kAppPaths, L"Path");
  suitePath.SetString(suite.path());

  // Before the load nothing of the module may be used.
  EXPECT_EQ(CVelBaseExportFuncs().ExportEntry(0), nullptr);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateSuiteObject(kUnknownInterface, &object), E_FAIL);
  EXPECT_EQ(object, nullptr);

  const std::wstring base = test::HostPathFromEnvironment("ORVANE_VELBASE_DLL");
  ASSERT_TRUE(CopyFileW(base.c_str(), (suite / L"VelBase.dll").c_str(), FALSE));
  ASSERT_TRUE(EnsureBaseModule());
  EXPECT_NE(GetModuleHandleW((suite / L"VelBase.dll").c_str()), nullptr);
  EXPECT_NE(CVelBaseExportFuncs().ExportEntry(0), nullptr);
  EXPECT_NE(CVelBaseExportFuncs().ExportEntry(1), nullptr);
  EXPECT_EQ(CVelBaseExportFuncs().ExportEntry(2), nullptr);  // beyond what InitLibs filled
  EXPECT_EQ(CVelBaseExportFuncs().ExportEntry(300), nullptr);
  EXPECT_EQ(CreateSuiteObject(kUnknownInterface, &object), E_NOINTERFACE);
  EXPECT_EQ(CreateSuiteObject(kUnknownInterface, nullptr), E_POINTER);

  // The outcome stays for the process, whatever happens to the suite later.
  suitePath.SetString(suite.path() + L"-moved");
  EXPECT_TRUE(EnsureBaseModule());
  // Only the base module is ever loaded.
  EXPECT_EQ(CVelConfExportFuncs().createObject(), nullptr);
  EXPECT_EQ(CVelUtilExportFuncs().createObject(), nullptr);
}

}  // namespace
}  // namespace orvane
