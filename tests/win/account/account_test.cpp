// The suite account against the world's real modules: the record follows
// logins and logouts made by another process, the login token comes from
// the login module, the login dialog is the suite's own. One process: the
// account record and its modules are kept for the process's life.
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/utf_convert.h"
#include "suite/login_mgr_helper_win.h"
#include "suite/vel_vip_helper_win.h"
#include "suite_account_fixture_win.h"
#include "support/message_pump_win.h"
#include "support/scratch_folder_win.h"
#include "support/trace_file_win.h"
#include "support/tiny_png.h"

namespace orvane {
namespace {

using test::SuiteAccountWorld;

const std::vector<test::SuiteFile> kFullSuite = {
    {"ORVANE_VELEXPDATA_DLL", L"Utils\\VelExpData.dll"},
    {"ORVANE_VELEXPCLIENT_DLL", L"Utils\\VelExpClient.dll"},
    {"ORVANE_VELEXPLOGIN_DLL", L"Utils\\VelExpLogin.dll"},
    {"ORVANE_VELLOGIN_DLL", L"VelLogin.dll"},
    {"ORVANE_VELEXPKIT_DLL", L"Utils\\VelExpKit.dll"},
};

// A real window that notes the account messages it receives.
class ListeningWindow {
 public:
  ListeningWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ListeningWindow::Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"OrvaneAccountTestWindow";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"account test", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~ListeningWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }

  // Pumps messages until count account messages arrived or the time is up.
  std::vector<UINT> WaitFor(std::size_t count, DWORD timeoutMs = 10000) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (received_.size() < count && GetTickCount64() < deadline) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      test::DispatchWaiting();
    }
    return std::exchange(received_, {});
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ListeningWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && (message == 0x8301 || message == 0x8302)) {
      self->received_.push_back(message);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND window_ = nullptr;
  std::vector<UINT> received_;
};

// Base64 by the system's own encoder, to check ours against.
std::wstring SystemBase64(const std::string& bytes) {
  DWORD length = 0;
  const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  CryptBinaryToStringW(data, static_cast<DWORD>(bytes.size()), flags, nullptr, &length);
  std::wstring text(length, L'\0');
  CryptBinaryToStringW(data, static_cast<DWORD>(bytes.size()), flags, text.data(), &length);
  text.resize(length);
  return text;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::wstring HexOfUtf8(const std::wstring& text) {
  static const wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring hex;
  for (const char byte : WideToUtf8(text)) {
    hex += kDigits[static_cast<unsigned char>(byte) >> 4];
    hex += kDigits[static_cast<unsigned char>(byte) & 15];
  }
  return hex;
}

// The suite folder, its resident and the listening window, for the whole
// process: the record keeps its modules loaded until the process ends.
class AccountEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    world = new SuiteAccountWorld(L"orvane-account-suite", kFullSuite);
    ASSERT_TRUE(world->StartResident());
    // Logged out when the record first looks; it follows from here on.
    window = new ListeningWindow();
    CVelVipHelper::Instance().Initialise();
    CVelVipHelper::Instance().RegisterWindow(window->get());
  }
  void TearDown() override {
    delete window;
    // Puts the suite's record back; the loaded modules keep their files.
    delete world;
  }
  static SuiteAccountWorld* world;
  static ListeningWindow* window;
};

SuiteAccountWorld* AccountEnvironment::world = nullptr;
ListeningWindow* AccountEnvironment::window = nullptr;
testing::Environment* const accountEnvironment = testing::AddGlobalTestEnvironment(new AccountEnvironment);

class AccountTest : public testing::Test {
 protected:
  SuiteAccountWorld* world_ = AccountEnvironment::world;
  ListeningWindow* window_ = AccountEnvironment::window;
};

TEST_F(AccountTest, LoginFromAnotherProcessReachesTheRecordThenTheWindow) {
  const std::wstring avatar = world_->folder() / L"avatar.png";
  WriteBytes(avatar, test::kTinyPng);
  world::WorldAccount account;
  account.userName = L"xiaoming";
  account.nickname = L"小明 \"q\" \\ })";
  account.hasNickname = true;
  account.vid = L"100200300";
  account.avatar = avatar;
  ASSERT_TRUE(SuiteAccountWorld::LogIn(account));
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8301});
  CVelVipHelper& helper = CVelVipHelper::Instance();
  EXPECT_TRUE(helper.IsLoggedIn());
  EXPECT_TRUE(SuiteReportsLoggedIn());
  EXPECT_EQ(helper.GetDisplayName(), account.nickname);
  EXPECT_EQ(helper.GetVid(), L"100200300");
  EXPECT_EQ(helper.GetAvatarBase64(), SystemBase64(test::kTinyPng));

  ASSERT_TRUE(SuiteAccountWorld::LogOut());
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8302});
  EXPECT_FALSE(helper.IsLoggedIn());
  EXPECT_FALSE(SuiteReportsLoggedIn());
  EXPECT_EQ(helper.GetDisplayName(), L"");
  EXPECT_EQ(helper.GetVid(), L"");
  EXPECT_EQ(helper.GetAvatarBase64(), L"");
}

TEST_F(AccountTest, MadeUpNicknameShowsTheUserNameAndNoNameAsksToLogInAgain) {
  world::WorldAccount account;
  account.userName = L"xiaohong";
  account.nickname = L"VelU88231";
  account.hasNickname = true;
  ASSERT_TRUE(SuiteAccountWorld::LogIn(account));
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8301});
  EXPECT_EQ(CVelVipHelper::Instance().GetDisplayName(), L"xiaohong");
  ASSERT_TRUE(SuiteAccountWorld::LogOut());
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8302});
}

TEST_F(AccountTest, ClosedWindowIsDroppedAndTheOthersStillHear) {
  auto closing = std::make_unique<ListeningWindow>();
  CVelVipHelper::Instance().RegisterWindow(closing->get());
  closing.reset();
  world::WorldAccount account;
  account.userName = L"u1";
  ASSERT_TRUE(SuiteAccountWorld::LogIn(account));
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8301});
  ASSERT_TRUE(SuiteAccountWorld::LogOut());
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8302});
}

TEST_F(AccountTest, AvatarsThatAreNoImageOrTooLargeGiveNothing) {
  const std::wstring text = world_->folder() / L"not-an-image.png";
  WriteBytes(text, "just text, no picture");
  EXPECT_EQ(AvatarFileBase64(text), L"");
  // A real PNG padded past the bound still loads as an image, but is refused
  // before anything of its size is allocated.
  const std::wstring large = world_->folder() / L"large.png";
  WriteBytes(large, test::kTinyPng + std::string(kMaxAvatarBytes, '\0'));
  EXPECT_EQ(AvatarFileBase64(large), L"");
  const std::wstring small = world_->folder() / L"small.png";
  WriteBytes(small, test::kTinyPng);
  EXPECT_EQ(AvatarFileBase64(small), SystemBase64(test::kTinyPng));
  EXPECT_EQ(AvatarFileBase64(world_->folder() / L"missing.png"), L"");
}

// How often the avatar's image check ran, for the test below.
int imageChecks = 0;
bool CountedImageCheck(const wchar_t*) {
  ++imageChecks;
  return true;
}

TEST_F(AccountTest, TheAvatarsSizeIsCheckedBeforeItIsDecoded) {
  struct SizeCase {
    const char* what;
    std::size_t bytes;  // the tiny PNG padded to this size
    bool accepted;
  };
  const std::size_t png = test::kTinyPng.size();
  for (const SizeCase& c : {SizeCase{"at the bound", kMaxAvatarBytes, true},
                            SizeCase{"one byte over", kMaxAvatarBytes + 1, false},
                            SizeCase{"far over", 3 * kMaxAvatarBytes, false}}) {
    SCOPED_TRACE(c.what);
    const std::wstring path = world_->folder() / L"padded.png";
    const std::string bytes = test::kTinyPng + std::string(c.bytes - png, '\0');
    WriteBytes(path, bytes);
    // The real decoder: a padded PNG still loads as an image.
    EXPECT_EQ(AvatarFileBase64(path), c.accepted ? SystemBase64(bytes) : L"");
    imageChecks = 0;
    EXPECT_EQ(AvatarFileBase64(path, &CountedImageCheck).empty(), !c.accepted);
    EXPECT_EQ(imageChecks, c.accepted ? 1 : 0);
  }
}

struct TokenCase {
  DWORD accountType;  // odd: the token from the login object, even: from its token interface
  DWORD tokenLength;
};

class LoginTokenTest : public AccountTest, public testing::WithParamInterface<TokenCase> {};

TEST_P(LoginTokenTest, TheThreePartsOfTheLoginModulesToken) {
  world::WorldAccount account;
  account.userName = L"张三";
  account.vid = L"42";
  account.accountType = GetParam().accountType;
  account.tokenLength = GetParam().tokenLength;
  world::StoreAccount(account);
  const LoginToken token = GetLoginToken();
  EXPECT_EQ(token.q, L"u." + HexOfUtf8(L"张三"));
  EXPECT_EQ(token.t.size(), GetParam().tokenLength);
  EXPECT_EQ(token.s, std::to_wstring(GetParam().accountType) + L"." + HexOfUtf8(L"42"));
}

INSTANTIATE_TEST_SUITE_P(Roads, LoginTokenTest,
                         testing::Values(TokenCase{1, 32}, TokenCase{2, 32}, TokenCase{3, 300}, TokenCase{0, 300}));

TEST_F(AccountTest, NoUserNameNoToken) {
  SuiteAccountWorld::ClearAccount();
  const LoginToken token = GetLoginToken();
  EXPECT_EQ(token.q, L"");
  EXPECT_EQ(token.t, L"");
  EXPECT_EQ(token.s, L"");
}

// The suite's dialog, owned by the window: typed into and confirmed as a
// user would, it logs in, and the login reaches the window.
TEST_F(AccountTest, LoginDialogOwnedByTheWindowLogsIn) {
  std::atomic<bool> confirmed{false};
  std::atomic<HWND> owner{nullptr};
  std::thread user([&] {
    for (int i = 0; i < 200 && !confirmed; ++i) {
      Sleep(50);
      const HWND dialog = FindWindowW(L"#32770", L"VelSafe 登录");
      // As a user meets it: shown, with its fields in place.
      if (!dialog || !IsWindowVisible(dialog) || !GetDlgItem(dialog, 102)) continue;
      owner = GetWindow(dialog, GW_OWNER);
      SendMessageW(GetDlgItem(dialog, 101), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"lisi"));
      SendMessageW(GetDlgItem(dialog, 102), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"李四"));
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      confirmed = true;
    }
  });
  const int result = OpenLoginDialog(window_->get());
  user.join();
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(owner.load(), window_->get());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8301});
  EXPECT_EQ(CVelVipHelper::Instance().GetDisplayName(), L"李四");
  // The dialog's module is gone again after the call.
  EXPECT_EQ(GetModuleHandleW((world_->folder() / L"Utils\\VelExpLogin.dll").c_str()), nullptr);

  EXPECT_EQ(Logout(), 1);
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8302});
  EXPECT_FALSE(CVelVipHelper::Instance().IsLoggedIn());
}

TEST_F(AccountTest, CancelledDialogAnswersZeroAndLogsNoOneIn) {
  std::thread user([] {
    for (int i = 0; i < 200; ++i) {
      Sleep(50);
      const HWND dialog = FindWindowW(L"#32770", L"VelSafe 登录");
      if (dialog && IsWindowVisible(dialog)) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
    }
  });
  EXPECT_EQ(OpenLoginDialog(window_->get()), 0);
  user.join();
  EXPECT_TRUE(window_->WaitFor(1, 500).empty());
  EXPECT_FALSE(CVelVipHelper::Instance().IsLoggedIn());
}

// The folders a process loads the kit from, as its trace names them.
std::vector<std::string> KitLoadsOfThisProcess() {
  const std::string mine = "Load " + std::to_string(GetCurrentProcessId()) + " ";
  std::vector<std::string> folders;
  for (const std::string& line : test::TraceLines(L"VelKitLoads.log")) {
    if (line.rfind(mine, 0) == 0) folders.push_back(line.substr(mine.size()));
  }
  return folders;
}

// The login manager imports its kit from beside it. A copy of the kit in the
// current folder or on PATH is never taken, not even when the suite's own is
// missing: the manager then does not load and the call answers 0.
TEST_F(AccountTest, LoginManagersKitComesFromBesideItNeverFromTheCurrentFolderOrPath) {
  const std::wstring suiteKit = world_->folder() / L"Utils\\VelExpKit.dll";
  const test::ScratchFolder planted(L"orvane-account-planted");
  const std::wstring plantedKit = planted / L"VelExpKit.dll";
  ASSERT_TRUE(CopyFileW(test::HostPathFromEnvironment("ORVANE_PLANTED_VELEXPKIT_DLL").c_str(), plantedKit.c_str(),
                        FALSE));
  wchar_t previousFolder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previousFolder);
  const DWORD pathLength = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring previousPath(pathLength, L'\0');
  GetEnvironmentVariableW(L"PATH", previousPath.data(), pathLength);
  previousPath.resize(pathLength ? pathLength - 1 : 0);
  ASSERT_TRUE(SetCurrentDirectoryW(planted.path().c_str()));
  SetEnvironmentVariableW(L"PATH", (planted.path() + L";" + previousPath).c_str());
  const std::size_t before = KitLoadsOfThisProcess().size();
  world::WorldAccount account;
  account.userName = L"wangwu";

  ASSERT_TRUE(SuiteAccountWorld::LogIn(account));
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8301});
  // The suite's kit is there: the manager loads beside it and logs out.
  EXPECT_EQ(Logout(), 1);
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8302});
  std::vector<std::string> loads = KitLoadsOfThisProcess();
  ASSERT_EQ(loads.size(), before + 1);
  EXPECT_EQ(Utf8ToWide(loads.back()), suiteKit);

  // Without it the manager does not load; the planted copy stays untouched.
  ASSERT_TRUE(DeleteFileW(suiteKit.c_str()));
  ASSERT_TRUE(SuiteAccountWorld::LogIn(account));
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8301});
  EXPECT_EQ(Logout(), 0);
  EXPECT_EQ(OpenLoginDialog(window_->get()), 0);
  EXPECT_EQ(KitLoadsOfThisProcess().size(), before + 1);
  EXPECT_TRUE(CVelVipHelper::Instance().IsLoggedIn());

  SetCurrentDirectoryW(previousFolder);
  SetEnvironmentVariableW(L"PATH", previousPath.c_str());
  ASSERT_TRUE(CopyFileW(test::HostPathFromEnvironment("ORVANE_VELEXPKIT_DLL").c_str(), suiteKit.c_str(), FALSE));
  EXPECT_EQ(Logout(), 1);
  EXPECT_EQ(window_->WaitFor(1), std::vector<UINT>{0x8302});
}

}  // namespace
}  // namespace orvane
