// The desktop-link campaign end to end: Orvane.exe started with
// "/UpdateLink=<relation>" fetches the document from the world's campaign
// CDN (sealed by make_campaign.py, fixture make_campaigns.sh), opens it with
// the bridge key, downloads the icon through the suite's network module and
// restyles the desktop shortcut, read back with lnkinfo.
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "campaign/program_records_win.h"
#include "campaign/shell_link_win.h"
#include "support/host_path_win.h"
#include "support/lnk_info_win.h"
#include "support/process_win.h"
#include "support/registry_value_win.h"

namespace orvane {
namespace {

using test::LnkInfoFields;

constexpr char kDefaultTitle[] = "开启Orvane、福利限时兑换";
constexpr char kCampaignTitle[] = "积分商城 限时兑换";
constexpr char kCampaignArguments[] = "/ExtParam=&from=dsktlink&c=spring";

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> CampaignIcons() {
  std::vector<std::wstring> icons;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((ApplicationFolder() + L"DsktLink*.ico").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return icons;
  do {
    icons.push_back(ApplicationFolder() + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return icons;
}

class CampaignTest : public testing::Test {
 protected:
  void SetUp() override {
    exe_ = test::HostPathFromEnvironment("ORVANE_EXE");
    shortcut_ = DesktopShortcutPath();
    SHCreateDirectoryExW(nullptr, ApplicationFolder().c_str(), nullptr);
    Reset();
  }
  void TearDown() override { Reset(); }

  void Reset() {
    DeleteFileW(shortcut_.c_str());
    for (const std::wstring& icon : CampaignIcons()) DeleteFileW(icon.c_str());
    for (const wchar_t* key : {L"EndTime", L"CreateTime"}) DeleteIniValue(L"Link", key);
    DeleteIniValue(L"Orvane", L"LastActiveTime");
  }

  // The plain shortcut a user has on the desktop.
  void PlaceDefaultShortcut() {
    ShellLinkSpec spec;
    spec.target = exe_;
    spec.arguments = L"/ExtParam=&from=link";
    spec.description = Utf8ToWide(kDefaultTitle);
    spec.setIconLocation = true;
    ASSERT_TRUE(SaveShellLink(spec, shortcut_));
  }

  // The campaign start: it always ends by itself with 0 and shows no window.
  void RunCampaign(const char* relation) {
    bool windowSeen = false;
    const test::RunResult result = test::Run(
        exe_, L"/UpdateLink=" + Utf8ToWide(relation),
        [&](DWORD) { windowSeen = windowSeen || FindWindowW(L"VelOrvane", L"Orvane") != nullptr; }, 60000);
    EXPECT_EQ(result.exitCode, std::optional<DWORD>(0)) << relation;
    EXPECT_FALSE(windowSeen) << relation;
  }

  std::wstring exe_;
  std::wstring shortcut_;
};

TEST_F(CampaignTest, ACampaignRestylesTheShortcutAndRecordsItsEnd) {
  PlaceDefaultShortcut();
  RunCampaign("plain");
  const auto fields = LnkInfoFields(shortcut_);
  ASSERT_FALSE(fields.empty());
  EXPECT_EQ(fields.at("Description"), kCampaignTitle);
  EXPECT_EQ(fields.at("Command line arguments"), kCampaignArguments);
  EXPECT_EQ(fields.at("Local path"), WideToUtf8(exe_));
  const std::vector<std::wstring> icons = CampaignIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(fields.at("Icon location"), WideToUtf8(icons[0]));
  EXPECT_GT(ReadIniTime(L"Link", L"EndTime"), NowSeconds());
  // Not created by the campaign: no creation time is recorded.
  EXPECT_EQ(ReadIniTime(L"Link", L"CreateTime"), -1);
}

TEST_F(CampaignTest, RejectedDocumentsChangeNothing) {
  PlaceDefaultShortcut();
  for (const char* relation : {"errno-five", "object", "equal-times", "number-time", "no-such-relation",
                               "other-key", "login-only"}) {
    SCOPED_TRACE(relation);
    RunCampaign(relation);
    const auto fields = LnkInfoFields(shortcut_);
    EXPECT_EQ(fields.at("Description"), kDefaultTitle);
    EXPECT_EQ(fields.at("Command line arguments"), "/ExtParam=&from=link");
    EXPECT_EQ(ReadIniTime(L"Link", L"EndTime"), -1);
    EXPECT_TRUE(CampaignIcons().empty());
  }
}

TEST_F(CampaignTest, AnErrnoGivenAsTextIsNoError) {
  PlaceDefaultShortcut();
  RunCampaign("errno-text");
  EXPECT_EQ(LnkInfoFields(shortcut_).at("Description"), kCampaignTitle);
}

TEST_F(CampaignTest, WithoutAShortcutOnlyACreatingCampaignActs) {
  test::ScopedRegistryValue path(HKEY_CURRENT_USER, L"SOFTWARE\\Orvane", L"Path");
  path.Delete();
  RunCampaign("plain");
  EXPECT_FALSE(Exists(shortcut_));
  EXPECT_EQ(ReadIniTime(L"Link", L"EndTime"), -1);
  // Its payload also arrives as a string holding the array.
  RunCampaign("create");
  const auto fields = LnkInfoFields(shortcut_);
  ASSERT_FALSE(fields.empty());
  EXPECT_EQ(fields.at("Description"), kCampaignTitle);
  EXPECT_NEAR(static_cast<double>(ReadIniTime(L"Link", L"CreateTime")), static_cast<double>(NowSeconds()), 30.0);
  EXPECT_EQ(CompareStringOrdinal(path.ReadString().c_str(), -1, exe_.c_str(), -1, TRUE), CSTR_EQUAL);
}

TEST_F(CampaignTest, AnIconThatIsAPageLeavesTheShortcutButNotTheOldIcons) {
  PlaceDefaultShortcut();
  RunCampaign("plain");
  ASSERT_EQ(CampaignIcons().size(), 1u);
  const std::string restyled = LnkInfoFields(shortcut_).at("Icon location");
  DeleteIniValue(L"Link", L"EndTime");
  RunCampaign("html-icon");
  EXPECT_EQ(LnkInfoFields(shortcut_).at("Icon location"), restyled);
  // The download itself is kept only as long as it is an icon: the earlier
  // campaign's icon went first, and the page is not taken for one.
  for (const std::wstring& icon : CampaignIcons()) EXPECT_NE(WideToUtf8(icon), restyled);
  EXPECT_EQ(ReadIniTime(L"Link", L"EndTime"), -1);
}

TEST_F(CampaignTest, AStartAfterTheEndPutsTheDefaultBack) {
  PlaceDefaultShortcut();
  RunCampaign("plain");
  ASSERT_EQ(LnkInfoFields(shortcut_).at("Description"), kCampaignTitle);
  WriteIniTime(L"Link", L"EndTime", NowSeconds() - 1);
  // Any start looks first; a role that ends at once is enough.
  EXPECT_EQ(test::RunAndWait(exe_, L"--type=none"), std::optional<DWORD>(0));
  const auto fields = LnkInfoFields(shortcut_);
  EXPECT_EQ(fields.at("Description"), kDefaultTitle);
  EXPECT_EQ(fields.at("Command line arguments"), "/ExtParam=&from=link");
  EXPECT_EQ(fields.at("Icon location"), WideToUtf8(exe_));
  EXPECT_EQ(ReadIniTime(L"Link", L"EndTime"), -1);
}

}  // namespace
}  // namespace orvane
