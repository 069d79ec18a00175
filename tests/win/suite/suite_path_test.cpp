// Paths the page names: the suite's prefix, environment variables and ".."
// steps expanded as the file commands see them; and which files count as
// executable images.
#include "suite/suite_path_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "suite/executable_image_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"

namespace orvane {
namespace {

// Registry key whose Path value the first test sets; the cases show %VelSafe% expanding to that
// value in any letter case.
constexpr wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe";

// Reads the variable into a zeroed buffer, so the string stays empty when nothing is written; the
// first test asserts WINDIR is not empty.
std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  GetEnvironmentVariableW(name, value, MAX_PATH);
  return value;
}

TEST(SuitePathTest, ExpandsTheSuiteTheEnvironmentAndDotSteps) {
  test::ScopedRegistryValue suitePath(HKEY_LOCAL_MACHINE, kAppPaths, L"Path");
  suitePath.SetString(L"D:\\Apps\\VelSafe");
  const std::wstring windows = Environment(L"WINDIR");
  ASSERT_FALSE(windows.empty());
  struct Case {
    std::wstring path;
    std::wstring expected;
  };
  // Traces: the system32 step and its .. cancel out and the . is dropped; an unknown variable
  // stays as written; a .. past the root stops at C:\\; an empty path stays empty.
  const Case cases[] = {
      {L"%VelSafe%\\Utils", L"D:\\Apps\\VelSafe\\Utils"},
      {L"%VELSAFE%\\Utils\\..\\VelBase.dll", L"D:\\Apps\\VelSafe\\VelBase.dll"},
      {L"%WINDIR%\\system32\\..\\.\\notepad.exe", windows + L"\\notepad.exe"},
      {L"%VelSafe%\\%NO_SUCH_VARIABLE%", L"D:\\Apps\\VelSafe\\%NO_SUCH_VARIABLE%"},
      {L"C:\\a\\b\\..\\..\\..\\c", L"C:\\c"},
      {L"", L""},
      // Past 520 characters once expanded, or past 260 once canonical.
      {L"%WINDIR%\\" + std::wstring(515, L'a'), L""},
      {L"C:\\" + std::wstring(300, L'a'), L""},
      {L"C:\\" + std::wstring(300, L'a') + L"\\..\\b", L""},
  };
  // Streams the path's length on failure, which tells the long cases apart.
  for (const Case& c : cases) EXPECT_EQ(ExpandSuitePath(c.path), c.expected) << c.path.size();

  // With the value gone, %VelSafe% yields an empty result rather than staying literal as an
  // unknown variable does, while WINDIR still expands.
  suitePath.Delete();
  EXPECT_EQ(ExpandSuitePath(L"%VelSafe%\\Utils"), L"");
  EXPECT_EQ(ExpandSuitePath(L"%WINDIR%"), windows);
}

TEST(SuitePathTest, ExecutableImagesAreKnownByTheirHeaders) {
  test::ScratchFolder folder(L"orvane-executable-image");
  // The running test binary is itself an executable image.
  wchar_t own[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  // Writes the bytes into the scratch folder and returns the file's path.
  const auto write = [&folder](const wchar_t* name, const std::string& bytes) {
    std::ofstream(std::filesystem::path(folder / name), std::ios::binary) << bytes;
    return folder / name;
  };
  // A 64-byte DOS header: the MZ signature, and offset 60 holds where the NT headers begin.
  std::string dos(64, '\0');
  dos[0] = 'M';
  dos[1] = 'Z';
  dos[60] = 64;  // NT headers right after the DOS header
  std::string pe = "PE";
  pe += std::string(2, '\0') + "\x4c\x01\x03" + std::string(241, '\0');  // i386, 3 sections
  std::string noSections = "PE" + std::string(246, '\0');
  EXPECT_TRUE(IsExecutableImageFile(own));
  EXPECT_TRUE(IsExecutableImageFile(write(L"built.bin", dos + pe)));
  // The cut at 100 bytes leaves the NT headers incomplete; the text file has no MZ signature; an
  // empty file, a missing file and a folder are refused as well.
  EXPECT_FALSE(IsExecutableImageFile(write(L"cut.bin", dos + pe.substr(0, 100))));
  EXPECT_FALSE(IsExecutableImageFile(write(L"no-sections.bin", dos + noSections)));
  EXPECT_FALSE(IsExecutableImageFile(write(L"theme.skin", "<!--Velskin ver=\"1.0\"-->")));
  EXPECT_FALSE(IsExecutableImageFile(write(L"empty.bin", "")));
  EXPECT_FALSE(IsExecutableImageFile(folder / L"missing.exe"));
  EXPECT_FALSE(IsExecutableImageFile(folder.path()));
}

}  // namespace
}  // namespace orvane
