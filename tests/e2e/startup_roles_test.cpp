// Orvane.exe started in each of its roles: without a usable browser runtime
// every role ends by itself with exit code 0, and the program records where
// it lives exactly when its desktop shortcut exists.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "campaign/program_records_win.h"
#include "support/host_path_win.h"
#include "support/process_win.h"
#include "support/quick_runtime_win.h"

namespace orvane {
namespace {

// Registry key under HKEY_CURRENT_USER where the program records its path. The tests read and
// delete only its "Path" value.
constexpr wchar_t kKey[] = L"SOFTWARE\\Orvane";

// Command lines that cover each role: an empty one, engine child roles (one with the type switch
// in upper case), the update-link switch with and without a value and combined with a child role,
// the link parameter, and minimise switches followed by unknown and quoted arguments. Each test
// runs every entry once, in order.
const wchar_t* const kRoles[] = {
    L"",
    L"--type=renderer --lang=zh-CN --renderer-client-id=4",
    L"--TYPE=gpu-process",
    L"/UpdateLink=",
    L"/UpdateLink=20261212",
    L"/UpdateLink=20261212 --type=renderer",
    L"/ExtParam=&from=link",
    L"/Min",
    L"/Minimize unknown \"quoted arg\"",
};

// Returns the recorded "Path" value, or nullopt when it cannot be read. A value that is present
// with a type other than REG_SZ is still returned, but it fails the test.
std::optional<std::wstring> RecordedPath() {
  wchar_t value[1024] = {};
  // SHGetValueW takes the size in bytes, not characters. sizeof covers all 1024 wide characters of
  // the buffer.
  DWORD size = sizeof(value);
  DWORD type = 0;
  if (SHGetValueW(HKEY_CURRENT_USER, kKey, L"Path", &type, value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  return std::wstring(value);
}

// A missing value is ignored. Removing it before and after each test keeps one test's record from
// satisfying the next test's check.
void ForgetRecordedPath() { SHDeleteValueW(HKEY_CURRENT_USER, kKey, L"Path"); }

// A real shell link to the program, as the campaign or the user makes one.
bool CreateDesktopShortcut(const std::wstring& target) {
  // Returns true only when the link file was saved at DesktopShortcutPath(). COM must already be
  // initialised, which SetUpTestSuite does.
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return false;
  }
  link->SetPath(target.c_str());
  link->SetArguments(L"/ExtParam=&from=link");
  IPersistFile* file = nullptr;
  bool saved = false;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    saved = SUCCEEDED(file->Save(DesktopShortcutPath().c_str(), TRUE));
    file->Release();
  }
  link->Release();
  return saved;
}

class StartupRolesTest : public testing::Test {
 protected:
  // COM is initialised once for the whole suite, so CreateDesktopShortcut can create the shell
  // link object.
  static void SetUpTestSuite() { CoInitialize(nullptr); }
  static void TearDownTestSuite() { CoUninitialize(); }

  // Stops the test before anything runs when ORVANE_EXE is unset or names no existing file. It
  // then clears any shortcut and recorded path, so every test starts without either.
  void SetUp() override {
    exe_ = test::HostPathFromEnvironment("ORVANE_EXE");
    ASSERT_FALSE(exe_.empty()) << "ORVANE_EXE is not set";
    ASSERT_NE(GetFileAttributesW(exe_.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(DesktopShortcutPath().c_str());
    ForgetRecordedPath();
  }
  void TearDown() override {
    DeleteFileW(DesktopShortcutPath().c_str());
    ForgetRecordedPath();
  }

  test::QuickRuntime quickRuntime_;  // the start-up is looked at here, not the browser
  std::wstring exe_;
};

// No shortcut exists here, so every role must exit with 0 and leave no recorded path.
TEST_F(StartupRolesTest, EveryRoleEndsWithExitCodeZeroAndWritesNothingWithoutAShortcut) {
  for (const wchar_t* role : kRoles) {
    SCOPED_TRACE(testing::Message() << "arguments: " << testing::PrintToString(std::wstring(role)));
    EXPECT_EQ(test::RunAndWait(exe_, role), std::optional<DWORD>(0));
    EXPECT_EQ(RecordedPath(), std::nullopt);
  }
}

TEST_F(StartupRolesTest, WithTheShortcutEveryRoleRecordsTheProgramsPath) {
  ASSERT_TRUE(CreateDesktopShortcut(exe_));
  for (const wchar_t* role : kRoles) {
    SCOPED_TRACE(testing::Message() << "arguments: " << testing::PrintToString(std::wstring(role)));
    // Writing "stale" before each run means a path left by an earlier role cannot pass. The size
    // is in bytes and includes the null: 6 wide characters give 12 bytes.
    SHSetValueW(HKEY_CURRENT_USER, kKey, L"Path", REG_SZ, L"stale", sizeof(L"stale"));
    EXPECT_EQ(test::RunAndWait(exe_, role), std::optional<DWORD>(0));
    const std::optional<std::wstring> recorded = RecordedPath();
    ASSERT_TRUE(recorded.has_value());
    // The last argument, TRUE, makes the comparison ignore case, so a recorded path that differs
    // from exe_ only in letter case still matches.
    EXPECT_EQ(CompareStringOrdinal(recorded->c_str(), -1, exe_.c_str(), -1, TRUE), CSTR_EQUAL)
        << testing::PrintToString(*recorded);
  }
}

// Copies the executable under another name into its own temp folder and points the shortcut at the
// copy. The recorded path must then be the copy's. CopyFileW with FALSE overwrites a copy left by
// an earlier run.
TEST_F(StartupRolesTest, RunsAloneInAFolderOfItsOwn) {
  wchar_t temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder = std::wstring(temp) + L"orvane-alone";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring copy = folder + L"\\Renamed.exe";
  ASSERT_TRUE(CopyFileW(exe_.c_str(), copy.c_str(), FALSE));
  ASSERT_TRUE(CreateDesktopShortcut(copy));

  EXPECT_EQ(test::RunAndWait(copy, L""), std::optional<DWORD>(0));
  const std::optional<std::wstring> recorded = RecordedPath();
  ASSERT_TRUE(recorded.has_value());
  EXPECT_EQ(CompareStringOrdinal(recorded->c_str(), -1, copy.c_str(), -1, TRUE), CSTR_EQUAL);

  // TearDown clears only the shortcut and the recorded value, so the copy and its folder are
  // removed here.
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace orvane
