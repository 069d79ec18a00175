// The account with a suite that lacks its account modules, and with no suite
// at all: every operation answers its empty or 0 form at once. A process of
// its own: the shared data is chosen once per process.
#include <windows.h>

#include <gtest/gtest.h>

#include "suite/login_mgr_helper_win.h"
#include "suite/vel_vip_helper_win.h"
#include "suite/vip_pages_win.h"
#include "suite_account_fixture_win.h"

namespace orvane {
namespace {

using test::SuiteAccountWorld;

TEST(BareAccountTest, LoggedInByTheSuitesEventWhileTheSharedDataIsMissing) {
  // The world's account record is full, but no module here can read it.
  SuiteAccountWorld world(L"orvane-bare-suite", {});
  world::WorldAccount account;
  account.userName = L"xiaoming";
  account.nickname = L"小明";
  account.hasNickname = true;
  account.vid = L"7";
  ASSERT_TRUE(world.StartResident());
  ASSERT_TRUE(SuiteAccountWorld::LogIn(account));

  const ULONGLONG start = GetTickCount64();
  CVelVipHelper& helper = CVelVipHelper::Instance();
  EXPECT_TRUE(helper.IsLoggedIn());
  EXPECT_EQ(helper.GetDisplayName(), L"重新登录");
  EXPECT_EQ(helper.GetVid(), L"");
  EXPECT_EQ(helper.GetAvatarBase64(), L"");
  const LoginToken token = GetLoginToken();
  EXPECT_EQ(token.q + token.t + token.s, L"");
  EXPECT_EQ(OpenLoginDialog(nullptr), 0);
  EXPECT_EQ(Logout(), 0);
  EXPECT_EQ(OpenPayPage(L"mall"), 0);
  EXPECT_EQ(OpenDetailPage(L"mall"), 0);

  // Without the suite at all.
  world.appPath().Delete();
  EXPECT_EQ(OpenLoginDialog(nullptr), 0);
  EXPECT_EQ(Logout(), 0);
  EXPECT_EQ(OpenPayPage(L"mall"), 0);
  EXPECT_EQ(OpenDetailPage(L"mall"), 0);
  EXPECT_EQ(GetLoginToken().q, L"");
  // Nothing waited for anything: the whole round is quick.
  RecordProperty("elapsed_ms", static_cast<int>(GetTickCount64() - start));
}

}  // namespace
}  // namespace orvane
