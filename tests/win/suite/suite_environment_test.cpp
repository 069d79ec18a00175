// The suite environment read from a suite folder and registry records that
// the test makes in the prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "suite/file_version_win.h"
#include "suite/suite_edition_win.h"
#include "suite/suite_folder_win.h"
#include "suite/update_config_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"
#include "support/version_resource_win.h"

namespace orvane {
namespace {

using test::MakePlainFile;
using test::MakeVersionedFile;
using test::ScopedRegistryValue;
using test::ScratchFolder;

constexpr wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe";
constexpr wchar_t kRecords[] = L"SOFTWARE\\VelSafe\\Updrift\\updatecfg";

// Each test starts with a fresh scratch folder, and the constructor points the App Paths value at
// it before the test body runs. Tests that need the suite gone or moved change suitePath_
// themselves.
class SuiteEnvironmentTest : public testing::Test {
 protected:
  SuiteEnvironmentTest()
      : suite_(L"orvane-suite-env"), suitePath_(HKEY_LOCAL_MACHINE, kAppPaths, L"Path") {
    suitePath_.SetString(suite_.path());
  }

  // Creates any parent folders under the suite, writes 3000 spaces followed by tail, and returns
  // the full path. It uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used
  // in a function that returns a value.
  std::wstring Theme(const std::wstring& relative, const std::string& tail) const {
    const std::wstring path = suite_.MakeParents(relative);
    // Real themes are long; the marker sits in the last bytes.
    EXPECT_TRUE(MakePlainFile(path, std::string(3000, ' ') + tail));
    return path;
  }

  ScratchFolder suite_;
  ScopedRegistryValue suitePath_;
};

// GetSuiteFolder returns the registry value at any length. The 300-character folder is 311
// characters, or 622 bytes, which is past the 520-byte reader.
TEST_F(SuiteEnvironmentTest, SuiteFolderIsReadWholeHoweverLong) {
  EXPECT_EQ(GetSuiteFolder(), suite_.path());
  const std::wstring longFolder = L"C:\\" + std::wstring(300, L'v') + L"\\VelSafe";
  suitePath_.SetString(longFolder);
  EXPECT_EQ(GetSuiteFolder(), longFolder);
  // The edition's reader stops at 520 bytes, as the suite's own tools do.
  EXPECT_EQ(GetSuiteFolderWithBackslash(), L"");
  suitePath_.Delete();
  EXPECT_EQ(GetSuiteFolder(), L"");
}

// With a short folder, both readers agree, and only the edition's reader adds the trailing
// backslash.
TEST_F(SuiteEnvironmentTest, FolderWithBackslashForTheEditionReader) {
  EXPECT_EQ(GetSuiteFolderWithBackslash(), suite_.path() + L"\\");
  EXPECT_EQ(GetSuiteFolder32(), suite_.path());
}

TEST_F(SuiteEnvironmentTest, UpdateRecordsComeFromTheRegistryThenTheIni) {
  ScopedRegistryValue record(HKEY_LOCAL_MACHINE, std::wstring(kRecords) + L"\\VelLogin.dll", L"ver");
  record.SetString(L"13.0.0.2000");
  wchar_t out[64] = {};
  // With the last argument false, the count is in bytes and includes the terminator: "13.0.0.2000"
  // is 11 characters plus the zero, giving 12 wide characters, or 24 bytes.
  EXPECT_EQ(ReadUpdateCfg(L"VelLogin.dll", L"ver", nullptr, out, 64, false), 24u);  // bytes
  EXPECT_STREQ(out, L"13.0.0.2000");

  record.Delete();
  EXPECT_EQ(ReadUpdateCfg(L"VelLogin.dll", L"ver", nullptr, out, 64, false), 0u);
  ASSERT_TRUE(WritePrivateProfileStringW(L"VelLogin.dll", L"ver", L"13.0.0.3000",
                                         (suite_ / L"updatecfg.ini").c_str()));
  // With the last argument true, the ini fallback counts characters without the terminator, so the
  // same text gives 11.
  EXPECT_EQ(ReadUpdateCfg(L"VelLogin.dll", L"ver", L"none", out, 64, true), 11u);  // characters
  EXPECT_STREQ(out, L"13.0.0.3000");
  // A section missing from the ini yields the supplied default, "none", so the count is 4.
  EXPECT_EQ(ReadUpdateCfg(L"Other.dll", L"ver", L"none", out, 64, true), 4u);
  EXPECT_STREQ(out, L"none");

  // A null section or key gives 0 before any lookup, whatever the flag.
  EXPECT_EQ(ReadUpdateCfg(nullptr, L"ver", nullptr, out, 64, true), 0u);
  EXPECT_EQ(ReadUpdateCfg(L"VelLogin.dll", nullptr, nullptr, out, 64, true), 0u);
}

TEST_F(SuiteEnvironmentTest, RecordFillingTheBufferIsCutNotLeftOpen) {
  ScopedRegistryValue record(HKEY_LOCAL_MACHINE, std::wstring(kRecords) + L"\\x.dll", L"ver");
  // Eight characters without their zero fill a buffer of eight exactly. (The
  // value's type is not checked; binary data keeps the system from adding a zero.)
  SHSetValueW(HKEY_LOCAL_MACHINE, (std::wstring(kRecords) + L"\\x.dll").c_str(), L"ver",
              REG_BINARY, L"12345678", 16);
  wchar_t out[9] = {L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#'};
  // The 16 bytes are the eight characters; the count reports all bytes read. The zero lands at
  // out[7], so only seven characters survive and out[8] keeps its '#'.
  EXPECT_EQ(ReadUpdateCfg(L"x.dll", L"ver", nullptr, out, 8, false), 16u);
  EXPECT_STREQ(out, L"1234567");
}

TEST_F(SuiteEnvironmentTest, ThemeVersionFromRecordMarkerOrIni) {
  const std::wstring theme = Theme(L"Config\\theme.xml", "<!--Velskin ver=\"13.0.0.1071\"-->\r\n");
  wchar_t out[512] = {};
  // No record and no fallback: the marker decides.
  ASSERT_TRUE(GetThemeVersion(theme.c_str(), out, 512));
  EXPECT_STREQ(out, L"13.0.0.1071");

  // A record wins over the marker.
  ScopedRegistryValue record(HKEY_LOCAL_MACHINE, std::wstring(kRecords) + L"\\theme.xml", L"ver");
  record.SetString(L"13.0.0.1500");
  ASSERT_TRUE(GetThemeVersion(theme.c_str(), out, 512));
  EXPECT_STREQ(out, L"13.0.0.1500");
  record.Delete();

  // No marker: the ini fallback.
  const std::wstring plain = Theme(L"Config\\plain.uiz", "no marker");
  // The plain file has no record, no ini entry yet and no marker, so there is no version.
  EXPECT_FALSE(GetThemeVersion(plain.c_str(), out, 512));
  ASSERT_TRUE(WritePrivateProfileStringW(L"plain.uiz", L"ver", L"1.1.0.1001",
                                         (suite_ / L"updatecfg.ini").c_str()));
  ASSERT_TRUE(GetThemeVersion(plain.c_str(), out, 512));
  EXPECT_STREQ(out, L"1.1.0.1001");

  // A path without a folder names no record: only the file's own marker counts.
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW((suite_ / L"Config").c_str()));
  // The ini now has a plain.uiz entry, yet a bare name fails: without a folder part the fallback
  // is not consulted. The marker in theme.xml still answers.
  EXPECT_FALSE(GetThemeVersion(L"plain.uiz", out, 512));
  EXPECT_TRUE(GetThemeVersion(L"theme.xml", out, 512));
  EXPECT_STREQ(out, L"13.0.0.1071");
  // This restores the working directory so later tests resolve paths as before.
  SetCurrentDirectoryW(previous);

  // A missing file has no version, whatever the ini says.
  EXPECT_FALSE(GetThemeVersion((suite_ / L"Config\\absent.uiz").c_str(), out, 512));

  // A marker whose version does not fit the caller's buffer is no version.
  EXPECT_FALSE(GetThemeVersion(theme.c_str(), out, 11));
}

// 65535 is the largest value a WORD field holds. A file without a version resource and a missing
// file both read as all zeros.
TEST_F(SuiteEnvironmentTest, FileVersionText) {
  ASSERT_TRUE(MakeVersionedFile(suite_ / L"a.dll", 13, 0, 0, 1071));
  EXPECT_EQ(GetFileVersionText((suite_ / L"a.dll").c_str()), L"13.0.0.1071");
  ASSERT_TRUE(MakeVersionedFile(suite_ / L"b.dll", 65535, 1, 2, 40000));
  EXPECT_EQ(GetFileVersionText((suite_ / L"b.dll").c_str()), L"65535.1.2.40000");
  ASSERT_TRUE(MakePlainFile(suite_ / L"c.dll"));
  EXPECT_EQ(GetFileVersionText((suite_ / L"c.dll").c_str()), L"0.0.0.0");
  EXPECT_EQ(GetFileVersionText((suite_ / L"absent.dll").c_str()), L"0.0.0.0");
}

// The path is relative to the suite folder. When theme is true, the version comes from a Velskin
// marker in the file, and otherwise from a version resource. The version field holds the minimum,
// with the build number last.
struct Component {
  const wchar_t* path;
  bool theme;
  WORD version[4];
};

// Every component exactly at its minimum.
constexpr Component kComponents[] = {
    {L"VelLogin.dll", false, {13, 0, 0, 1071}},
    {L"Utils\\VelUHelper.exe", false, {13, 0, 0, 1071}},
    {L"Utils\\IdPanel.exe", false, {1, 0, 0, 1210}},
    {L"Config\\newui\\themes\\default\\idkitNewVipX\\idkit_hy_theme.ui", true, {13, 0, 0, 1061}},
    {L"VelUCenter.dll", false, {13, 0, 0, 1080}},
    {L"Config\\newui\\themes\\default\\theme.xml", true, {13, 0, 0, 1071}},
    {L"Utils\\Skin\\IdWebPane.uiz", true, {1, 1, 0, 1001}},
    {L"fetchkit.exe", false, {3, 0, 0, 1800}},
};

class IdPanelTest : public SuiteEnvironmentTest {
 protected:
  // lastField replaces the fourth version field, so a caller can install a component one build
  // below its minimum while keeping the first three fields.
  void Install(const Component& c, WORD lastField) {
    const std::wstring path = suite_.MakeParents(c.path);
    const WORD* v = c.version;
    if (c.theme) {
      const std::string text = "<!--Velskin ver=\"" + std::to_string(v[0]) + "." +
                               std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
                               std::to_string(lastField) + "\"-->";
      Theme(c.path, text);
    } else {
      ASSERT_TRUE(MakeVersionedFile(path, v[0], v[1], v[2], lastField));
    }
  }
  // Puts every component back at its minimum. The loops call this on each pass so that the
  // previous pass's change is undone.
  void InstallAll() {
    for (const Component& c : kComponents) Install(c, c.version[3]);
  }
};

TEST_F(IdPanelTest, UsableWhenEveryComponentMeetsItsMinimum) {
  InstallAll();
  EXPECT_EQ(IsIdPanelUsable(), 1);
}

TEST_F(IdPanelTest, OneBuildOlderInAnyComponentMakesItUnusable) {
  for (const Component& older : kComponents) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(older.path)));
    InstallAll();
    // Every minimum build number in kComponents is above zero, so subtracting one never wraps
    // around the WORD.
    Install(older, static_cast<WORD>(older.version[3] - 1));
    EXPECT_EQ(IsIdPanelUsable(), 0);
  }
}

TEST_F(IdPanelTest, AnyMissingComponentMakesItUnusable) {
  for (const Component& missing : kComponents) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(missing.path)));
    InstallAll();
    // Theme files and versioned files both live at suite_ / path, so deleting that path removes
    // the component whichever kind it is.
    ASSERT_TRUE(DeleteFileW((suite_ / missing.path).c_str()));
    EXPECT_EQ(IsIdPanelUsable(), 0);
  }
}

TEST_F(IdPanelTest, NoSuiteNoPanel) {
  InstallAll();
  // With every file still in place, the panel is refused both when the registry names a folder
  // that does not exist and when the value is gone.
  suitePath_.SetString(suite_.path() + L"-gone");
  EXPECT_EQ(IsIdPanelUsable(), 0);
  suitePath_.Delete();
  EXPECT_EQ(IsIdPanelUsable(), 0);
}

TEST_F(SuiteEnvironmentTest, EditionIsDecidedOnceFromTheSuiteFiles) {
  for (const wchar_t* file : {L"Velpatchfix.exe", L"guardmon\\pdvmod.dll", L"guardmon\\FreeSvc.tpi"}) {
    ASSERT_TRUE(MakePlainFile(suite_.MakeParents(file)));
  }
  // The expected value applies when exactly these three files exist in the fresh suite.
  EXPECT_EQ(DetectSuiteEdition(), 0x81u);
  // Cached for the process: the files no longer matter.
  suitePath_.Delete();
  EXPECT_EQ(DetectSuiteEdition(), 0x81u);
}

TEST_F(SuiteEnvironmentTest, SpeedEditionFlag) {
  // The flag is read from HKEY_CURRENT_USER. An absent value and 0 both read as false, while 2
  // reads as true.
  ScopedRegistryValue flag(HKEY_CURRENT_USER, L"SOFTWARE\\VelSafe", L"safe_kvik");
  flag.Delete();
  EXPECT_FALSE(IsSpeedEdition());
  flag.SetDword(0);
  EXPECT_FALSE(IsSpeedEdition());
  flag.SetDword(2);
  EXPECT_TRUE(IsSpeedEdition());
}

}  // namespace
}  // namespace orvane
