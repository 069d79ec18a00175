// The desktop shortcut as the campaign writes and restores it, read back by
// an independent reader, and the campaign's icons and records.
#include "campaign/desktop_link_win.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/module_path_win.h"
#include "base/utf_convert.h"
#include "campaign/icon_file_win.h"
#include "campaign/program_records_win.h"
#include "support/host_path_win.h"
#include "support/lnk_info_win.h"

namespace orvane {
namespace {

using test::LnkInfoFields;

// Binary mode writes the bytes exactly as given. The tests use this to plant files whose content
// does not match their .ico name.
void WriteFile(const std::wstring& path, const std::string& bytes) {
  std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

// Counts both files and folders as existing, since any attributes at all pass the check.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class DesktopLinkTest : public testing::Test {
 protected:
  // Removes any shortcut and EndTime left by an earlier run, so each test starts with neither. It
  // then copies the real icon named by ORVANE_ICON_FILE into the application folder.
  void SetUp() override {
    SHCreateDirectoryExW(nullptr, ApplicationFolder().c_str(), nullptr);
    shortcut_ = DesktopShortcutPath();
    ASSERT_FALSE(shortcut_.empty());
    DeleteFileW(shortcut_.c_str());
    DeleteIniValue(L"Link", L"EndTime");
    // The name starts with DsktLink, so the icon-cleanup test also expects this copy to be
    // deleted.
    icon_ = ApplicationFolder() + L"DsktLinkTest.ico";
    ASSERT_TRUE(CopyFileW(test::HostPathFromEnvironment("ORVANE_ICON_FILE").c_str(), icon_.c_str(), FALSE));
  }
  void TearDown() override {
    DeleteFileW(shortcut_.c_str());
    DeleteFileW(icon_.c_str());
    DeleteIniValue(L"Link", L"EndTime");
  }

  std::wstring shortcut_;
  std::wstring icon_;
};

TEST_F(DesktopLinkTest, TheCampaignsShortcutReadsBackWhole) {
  const std::wstring program = ProcessImageFileName();
  // The program's own path serves as the target because it surely exists.
  ASSERT_TRUE(CDsktLinkHelper::Instance().WriteShortcut(L"限时兑换", program, L"/ExtParam=&from=dsktlink",
                                                        shortcut_, icon_));
  const auto fields = LnkInfoFields(shortcut_);
  ASSERT_FALSE(fields.empty()) << "lnkinfo gave no report";
  EXPECT_EQ(fields.at("Description"), "限时兑换");
  EXPECT_EQ(fields.at("Command line arguments"), "/ExtParam=&from=dsktlink");
  EXPECT_EQ(fields.at("Local path"), WideToUtf8(program));
  // The working directory is expected to be the program's folder without a trailing backslash.
  std::wstring folder = program.substr(0, program.rfind(L'\\'));
  EXPECT_EQ(fields.at("Working directory"), WideToUtf8(folder));
  EXPECT_EQ(fields.at("Icon location"), WideToUtf8(icon_));
}

// The "icon" is HTML under an .ico name. The shortcut falls back to the program as its icon, and
// empty arguments leave the field out of the report entirely.
TEST_F(DesktopLinkTest, AShortcutWithoutAnIconFileShowsTheProgramsIcon) {
  const std::wstring program = ProcessImageFileName();
  const std::wstring page = ApplicationFolder() + L"DsktLinkPage.ico";
  WriteFile(page, "<html><body>not an icon</body></html>");
  ASSERT_TRUE(CDsktLinkHelper::Instance().WriteShortcut(L"t", program, L"", shortcut_, page));
  const auto fields = LnkInfoFields(shortcut_);
  EXPECT_EQ(fields.at("Icon location"), WideToUtf8(program));
  EXPECT_EQ(fields.count("Command line arguments"), 0u);
  DeleteFileW(page.c_str());
}

// Runs expiry twice: once with the end time a minute ahead, once with it a second behind.
TEST_F(DesktopLinkTest, AnExpiredCampaignPutsTheDefaultShortcutBack) {
  ASSERT_TRUE(CDsktLinkHelper::Instance().WriteShortcut(L"限时兑换", ProcessImageFileName(), L"/ExtParam=&from=x",
                                                        shortcut_, icon_));
  // Not yet over: the campaign's shortcut and its end stay.
  WriteIniTime(L"Link", L"EndTime", NowSeconds() + 60);
  CheckLinkExpiry();
  EXPECT_EQ(LnkInfoFields(shortcut_).at("Description"), "限时兑换");
  // While the campaign runs, its positive end time is kept.
  EXPECT_GT(ReadIniTime(L"Link", L"EndTime"), 0);
  // Over: the default comes back and the end is forgotten.
  WriteIniTime(L"Link", L"EndTime", NowSeconds() - 1);
  CheckLinkExpiry();
  const auto fields = LnkInfoFields(shortcut_);
  EXPECT_EQ(fields.at("Description"), "开启Orvane、福利限时兑换");
  EXPECT_EQ(fields.at("Command line arguments"), "/ExtParam=&from=link");
  EXPECT_EQ(fields.at("Icon location"), WideToUtf8(ProcessImageFileName()));
  // After expiry the end time reads back as -1, distinct from any stored time.
  EXPECT_EQ(ReadIniTime(L"Link", L"EndTime"), -1);
}

// With no shortcut present, expiry creates none and leaves even a past end time in place.
TEST_F(DesktopLinkTest, WithoutTheShortcutExpiryDoesNothing) {
  WriteIniTime(L"Link", L"EndTime", NowSeconds() - 100);
  CheckLinkExpiry();
  EXPECT_FALSE(Exists(shortcut_));
  EXPECT_GT(ReadIniTime(L"Link", L"EndTime"), 0);
}

// Only regular files named DsktLink*.ico go. Another .ico file and a folder with a matching name
// both stay.
TEST_F(DesktopLinkTest, OldCampaignIconsAreDeletedAndNothingElse) {
  const std::wstring folder = ApplicationFolder();
  WriteFile(folder + L"DsktLink1.ico", "a");
  WriteFile(folder + L"DsktLink4294967295.ico", "b");
  WriteFile(folder + L"Other.ico", "c");
  CreateDirectoryW((folder + L"DsktLinkFolder.ico").c_str(), nullptr);
  CDsktLinkHelper::Instance().DeleteDsktLinkIcons();
  EXPECT_FALSE(Exists(folder + L"DsktLink1.ico"));
  EXPECT_FALSE(Exists(folder + L"DsktLink4294967295.ico"));
  EXPECT_FALSE(Exists(icon_));
  EXPECT_TRUE(Exists(folder + L"Other.ico"));
  EXPECT_TRUE(Exists(folder + L"DsktLinkFolder.ico"));
  // Removes the survivors so later tests start clean.
  DeleteFileW((folder + L"Other.ico").c_str());
  RemoveDirectoryW((folder + L"DsktLinkFolder.ico").c_str());
}

// IsIconFile is judged by content, not by extension.
TEST_F(DesktopLinkTest, OnlyIconImagesAreIconFiles) {
  const std::wstring folder = ApplicationFolder();
  WriteFile(folder + L"page.ico", "<!DOCTYPE html><html></html>");
  WriteFile(folder + L"empty.ico", "");
  // A bitmap is an image, but not an icon.
  const std::string bitmap(
      "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0\x13\x0b\0\0"
      "\x13\x0b\0\0\0\0\0\0\0\0\0\0\xff\xff\xff\0",
      58);
  WriteFile(folder + L"picture.bmp", bitmap);
  // Only the copied real icon is accepted. An .ico holding HTML, an empty file, a bitmap, a
  // missing path and an empty path are all rejected.
  EXPECT_TRUE(IsIconFile(icon_));
  EXPECT_FALSE(IsIconFile(folder + L"page.ico"));
  EXPECT_FALSE(IsIconFile(folder + L"empty.ico"));
  EXPECT_FALSE(IsIconFile(folder + L"picture.bmp"));
  EXPECT_FALSE(IsIconFile(folder + L"missing.ico"));
  EXPECT_FALSE(IsIconFile(L""));
  for (const wchar_t* name : {L"page.ico", L"empty.ico", L"picture.bmp"}) DeleteFileW((folder + name).c_str());
}

}  // namespace
}  // namespace orvane
