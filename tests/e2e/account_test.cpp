// The suite account end to end: logins and logouts made with the world's
// account control reach the page through the world's real runtime as pushes
// with their cookies; the page's account and VIP commands drive the suite's
// dialog and tools.
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "deployment.h"
#include "support/account_control_win.h"
#include "support/kill_orvane_win.h"
#include "support/message_box_win.h"
#include "support/page_run_win.h"
#include "support/percent_encoding.h"
#include "support/registry_value_win.h"
#include "support/tiny_png.h"
#include "support/trace_file_win.h"

namespace orvane {
namespace {

constexpr wchar_t kSuiteFolder[] = L"C:\\Program Files\\VelSafe";

// Parse errors are not reported; a line that fails to parse makes the later comparisons fail
// instead.
Json::Value Parse(const std::string& line) {
  Json::Value value;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream stream(line);
  Json::parseFromStream(builder, stream, &value, &errors);
  return value;
}

// Collects the data member of every report of the run whose event matches, in the order ReportsOf
// gives them.
std::vector<Json::Value> ReportsNamed(const std::string& run, const std::string& event) {
  std::vector<Json::Value> found;
  for (const std::string& line : test::ReportsOf(run)) {
    const Json::Value report = Parse(line);
    if (report["event"].asString() == event) found.push_back(report["data"]);
  }
  return found;
}


// Base64 by the platform, as a reference independent of the program's own encoding. The first call
// only asks for the length; the second fills the buffer, and resize drops the terminating zero the
// first length counted.
std::string SystemBase64(const std::string& bytes) {
  DWORD length = 0;
  const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, nullptr, &length);
  std::string text(length, '\0');
  CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, text.data(), &length);
  text.resize(length);
  return text;
}

using test::PercentEncoded;

// "&calls=" with the page's calls, a JSON array of [method, args].
std::wstring Calls(const std::string& list) {
  // Percent-encoded so the list's quotes, brackets and spaces survive as a URL parameter.
  const std::string encoded = PercentEncoded(list);
  return L"&calls=" + AsciiToWide(encoded);
}

// Waits until the run has count reports of event; all of them.
std::vector<Json::Value> WaitForReports(const test::Program& program, const std::string& event, std::size_t count,
                                        DWORD timeoutMs = 30000) {
  // Polls every 100 ms until count reports exist or the deadline passes; the caller checks the
  // size, and more than count may come back.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  std::vector<Json::Value> found = ReportsNamed(program.run, event);
  while (found.size() < count && GetTickCount64() < deadline) {
    Sleep(100);
    found = ReportsNamed(program.run, event);
  }
  return found;
}

class AccountTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite's resident runs once for all tests and is stopped after the last.
    ASSERT_EQ(test::RunAccountControl({L"start"}), 0u) << "the suite's resident did not start";
  }
  static void TearDownTestSuite() { test::RunAccountControl({L"stop"}); }
  // Each test starts logged out.
  void SetUp() override { ASSERT_EQ(test::RunAccountControl({L"logout"}), 0u); }
  void TearDown() override {
    // Every program instance is ended before the logout, so the next test starts with no window
    // and no account.
    test::EndEveryOrvane();
    test::RunAccountControl({L"logout"});
  }
};

TEST_F(AccountTest, LoginAndLogoutReachThePageAsPushesWithTheirCookies) {
  const std::filesystem::path avatar = test::TracePath(L"orvane-e2e-avatar.png");
  // A tiny PNG whose bytes the login push must carry in base64.
  std::ofstream(avatar, std::ios::binary) << test::kTinyPng;
  auto program = test::Start("account");
  const std::string ready = program->WaitForReport("ready");
  ASSERT_NE(ready, "");
  // Before any login the ready report shows a logged-out status.
  EXPECT_EQ(Parse(ready)["data"]["status"]["data"]["Logined"], Json::Value(0));

  // A nickname that tries to end its string and run script, in Chinese too.
  const std::wstring nickname = L"小明 \"}) \\ \u2028 end";
  // A 300-character token is asked for, so the T cookie is checked to carry it whole.
  ASSERT_EQ(test::RunAccountControl({L"login", L"--user", L"e2e-user", L"--nick", nickname, L"--vid", L"100200300",
                                     L"--avatar", avatar.wstring(), L"--type", L"1", L"--token-length", L"300"}),
            0u);
  const std::vector<Json::Value> logins = WaitForReports(*program, "login-push", 1);
  ASSERT_EQ(logins.size(), 1u);
  const Json::Value& login = logins[0];
  EXPECT_EQ(login["account"]["Logined"], Json::Value(1));
  EXPECT_EQ(login["account"]["UserName"].asString(), WideToUtf8(nickname));
  EXPECT_EQ(login["account"]["VID"].asString(), "100200300");
  // Compared with the platform's own base64 of the file's bytes.
  EXPECT_EQ(login["account"]["UserAvatar"].asString(), SystemBase64(test::kTinyPng));
  // The cookies were set before the push: the page's next request carries them.
  const Json::Value& cookies = login["cookies"];
  EXPECT_EQ(cookies["Q"].asString(), "u.6532652d75736572");  // "e2e-user" in hex
  EXPECT_EQ(cookies["T"].asString().size(), 300u);             // whole, past the short record
  EXPECT_EQ(cookies["S"].asString(), "1.313030323030333030");
  // GetLoginStatus agrees with the push.
  EXPECT_EQ(login["status"]["data"], login["account"]);

  ASSERT_EQ(test::RunAccountControl({L"logout"}), 0u);
  const std::vector<Json::Value> logouts = WaitForReports(*program, "logout-push", 1);
  ASSERT_EQ(logouts.size(), 1u);
  const Json::Value& logout = logouts[0];
  EXPECT_EQ(logout["account"]["Logined"], Json::Value(0));
  // A logout empties each field rather than removing it.
  EXPECT_EQ(logout["account"]["UserName"], Json::Value(""));
  EXPECT_EQ(logout["account"]["VID"], Json::Value(""));
  EXPECT_EQ(logout["account"]["UserAvatar"], Json::Value(""));
  EXPECT_EQ(logout["status"]["data"], logout["account"]);
  // A logout sets no cookies: the last login's stay until the window closes.
  EXPECT_EQ(logout["cookies"], cookies);
  // A second of quiet shows each change produced exactly one push and no repeats.
  Sleep(1000);
  EXPECT_EQ(ReportsNamed(program->run, "login-push").size(), 1u);
  EXPECT_EQ(ReportsNamed(program->run, "logout-push").size(), 1u);
}

TEST_F(AccountTest, StoppingTheSuitesResidentLogsOutFirstAndThePageHearsIt) {
  // The suite's other tests need the resident back, whatever happens here.
  struct Restart {
    // Restarts the resident even when an assertion returns early.
    ~Restart() { test::RunAccountControl({L"start"}); }
  } restart;
  auto program = test::Start("account");
  ASSERT_NE(program->WaitForReport("ready"), "");
  ASSERT_EQ(test::RunAccountControl({L"login", L"--user", L"leaving"}), 0u);
  ASSERT_EQ(WaitForReports(*program, "login-push", 1).size(), 1u);
  // Stopping the resident while logged in must itself produce a logout push.
  ASSERT_EQ(test::RunAccountControl({L"stop"}), 0u);
  const std::vector<Json::Value> logouts = WaitForReports(*program, "logout-push", 1);
  ASSERT_EQ(logouts.size(), 1u);
  EXPECT_EQ(logouts[0]["account"]["Logined"], Json::Value(0));
  EXPECT_EQ(logouts[0]["status"]["data"]["Logined"], Json::Value(0));
}

TEST_F(AccountTest, AlreadyLoggedInAtStartTheStatusAndCookiesAreThere) {
  // Logged in before the program starts, so the first status comes from the account as it already
  // is.
  ASSERT_EQ(test::RunAccountControl({L"login", L"--user", L"early", L"--nick", L"VelU7788", L"--type", L"2"}), 0u);
  auto program = test::Start("account");
  const std::string ready = program->WaitForReport("ready");
  ASSERT_NE(ready, "");
  const Json::Value data = Parse(ready)["data"];
  EXPECT_EQ(data["status"]["data"]["Logined"], Json::Value(1));
  EXPECT_EQ(data["status"]["data"]["UserName"], Json::Value("early"));  // a made-up nickname gives way
  EXPECT_EQ(data["cookies"]["Q"].asString(), "u.6561726c79");
  // Without a token length the T cookie is 32 characters.
  EXPECT_EQ(data["cookies"]["T"].asString().size(), 32u);
}

TEST_F(AccountTest, TheLoginDialogIsOwnedByTheWindowAndConfirmingItLogsIn) {
  // The @push entry yields no reply of its own: replies hold only the dialog's and the logout's
  // answers.
  auto program = test::Start("account", Calls(R"([["OpenLoginDialog",{}],["@push","login-push"],["Logout",{}]])"));
  ASSERT_NE(program->WaitForReport("ready"), "");
  // The dialog as a user meets it: shown, with its fields in place.
  HWND dialog = nullptr;
  // Polls up to 400 times at 50 ms, about 20 seconds, for a visible standard dialog with controls
  // 101 and 102 in place.
  for (int i = 0; i < 400 && !dialog; ++i) {
    Sleep(50);
    const HWND found = FindWindowW(L"#32770", L"VelSafe 登录");
    if (found && IsWindowVisible(found) && GetDlgItem(found, 101) && GetDlgItem(found, 102)) dialog = found;
  }
  ASSERT_NE(dialog, nullptr);
  // The dialog must be owned by the program's window.
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), program->Window());
  SendMessageW(GetDlgItem(dialog, 101), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"dialog-user"));
  SendMessageW(GetDlgItem(dialog, 102), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"对话框"));
  // Posted, not sent, so the test does not block while the dialog handles the confirmation.
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);

  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "");
  const Json::Value replies = Parse(done)["data"];
  EXPECT_EQ(replies[0]["data"]["OpenLoginDialog"], Json::Value(1));
  EXPECT_EQ(replies[1]["data"]["Logout"], Json::Value(1));
  const std::vector<Json::Value> logins = WaitForReports(*program, "login-push", 1);
  ASSERT_EQ(logins.size(), 1u);
  // The text typed into control 102 becomes the pushed UserName.
  EXPECT_EQ(logins[0]["account"]["UserName"].asString(), WideToUtf8(L"对话框")) << logins[0].toStyledString();
  EXPECT_EQ(WaitForReports(*program, "logout-push", 1).size(), 1u);
  // Logout noted its time after answering.
  wchar_t appData[MAX_PATH] = {};
  GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
  const std::wstring ini = std::wstring(appData) + L"\\VelSafe\\VelOrvane\\Orvane.ini";
  // A positive CallLogout value in the program's ini shows the logout recorded its time.
  EXPECT_GT(GetPrivateProfileIntW(L"Orvane", L"CallLogout", 0, ini.c_str()), 0u);
}

// The account panel's file, swapped for a test and put back after.
class SwappedIdPanel {
 public:
  // Saves the installed panel to the trace folder first; swapped tells whether the replacement was
  // copied over it.
  explicit SwappedIdPanel(const wchar_t* replacement) {
    CopyFileW(kPanel().c_str(), Saved().c_str(), FALSE);
    swapped_ = CopyFileW(replacement, kPanel().c_str(), FALSE) != FALSE;
  }
  ~SwappedIdPanel() {
    // Puts the saved copy back and removes it, also when the swap failed.
    CopyFileW(Saved().c_str(), kPanel().c_str(), FALSE);
    DeleteFileW(Saved().c_str());
  }
  SwappedIdPanel(const SwappedIdPanel&) = delete;
  SwappedIdPanel& operator=(const SwappedIdPanel&) = delete;
  bool swapped() const { return swapped_; }

 private:
  static std::wstring kPanel() { return std::wstring(kSuiteFolder) + L"\\Utils\\IdPanel.exe"; }
  static std::wstring Saved() { return test::TracePath(L"orvane-e2e-IdPanel.saved").wstring(); }
  bool swapped_ = false;
};

struct VipRoute {
  const char* what;
  const wchar_t* panel;  // the account panel swapped in, or null for the installed one
  std::string tool;
  std::string payParameters;     // with <host> and <from> to fill in
  std::string detailParameters;
};

const std::string kHost = deployment::kWebHost;

std::string Fill(std::string text, const std::string& from) {
  // Replaces every placeholder; 6 is the length of both placeholders.
  for (std::size_t at; (at = text.find("<host>")) != std::string::npos;) text.replace(at, 6, kHost);
  for (std::size_t at; (at = text.find("<from>")) != std::string::npos;) text.replace(at, 6, from);
  return text;
}

class VipPageTest : public AccountTest, public testing::WithParamInterface<VipRoute> {};

TEST_P(VipPageTest, StartsTheSuitesToolWithThePage) {
  const VipRoute& route = GetParam();
  std::unique_ptr<SwappedIdPanel> swap;
  if (route.panel) {
    swap = std::make_unique<SwappedIdPanel>(route.panel);
    ASSERT_TRUE(swap->swapped());
  }
  const std::string from = "e2e_" + test::UniqueRun();
  // Five calls: the two with this run's from value must answer 1, while a missing from, an empty
  // one and one with a space, a quote and a slash must each answer 0.
  auto program = test::Start("calls", Calls("[[\"OpenChargeDialog\",{\"from\":\"" + from +
                                            "\"}],[\"OpenVipEquityPage\",{\"from\":\"" + from +
                                            "\"}],[\"OpenChargeDialog\",{}],[\"OpenVipEquityPage\",{\"from\":\"\"}],"
                                            "[\"OpenChargeDialog\",{\"from\":\"a b\\\" /x\"}]]"));
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "") << route.what;
  const Json::Value replies = Parse(done)["data"];
  EXPECT_EQ(replies[0]["data"]["OpenChargeDialog"], Json::Value(1)) << route.what;
  EXPECT_EQ(replies[1]["data"]["OpenVipEquityPage"], Json::Value(1)) << route.what;
  EXPECT_EQ(replies[2]["data"]["OpenChargeDialog"], Json::Value(0)) << route.what;
  EXPECT_EQ(replies[3]["data"]["OpenVipEquityPage"], Json::Value(0)) << route.what;
  EXPECT_EQ(replies[4]["data"]["OpenChargeDialog"], Json::Value(0)) << route.what;

  // Each start is found in the tool-start trace by its page and from value, then checked for the
  // tool's path at its start and the expected parameters at its end.
  const std::string pay = test::WaitForTraceLine(test::kSuiteToolStarts, "vippay.html?showtitle=0&source=safe_vip /from=" + from);
  const std::string detail = test::WaitForTraceLine(test::kSuiteToolStarts, "detail.html /from=" + from);
  const std::string program_path = "C:\\Program Files\\VelSafe\\Utils\\" + route.tool;
  EXPECT_EQ(pay.rfind(program_path + " ", 0), 0u) << pay;
  EXPECT_EQ(detail.rfind(program_path + " ", 0), 0u) << detail;
  const std::string payParameters = Fill(route.payParameters, from);
  const std::string detailParameters = Fill(route.detailParameters, from);
  // The tail is compared with a leading space so the parameters must match whole; min keeps substr
  // in range for a short line.
  EXPECT_EQ(pay.substr(pay.size() - std::min(pay.size(), payParameters.size() + 1)), " " + payParameters);
  EXPECT_EQ(detail.substr(detail.size() - std::min(detail.size(), detailParameters.size() + 1)),
            " " + detailParameters);
  // Exactly two starts carry this run's from value, so no call started a tool twice.
  EXPECT_EQ(test::TraceLinesWith(test::kSuiteToolStarts, from).size(), 2u);
}

// Two routes: the installed panel started directly, and an older panel whose starts go through the
// module updater with the panel's arguments quoted in execarg.
INSTANTIATE_TEST_SUITE_P(
    Routes, VipPageTest,
    testing::Values(
        VipRoute{"the account panel", nullptr, "IdPanel.exe",
                 "/url=https://<host>/vippay.html?showtitle=0&source=safe_vip /from=<from>",
                 "/url=https://<host>/detail.html /from=<from>"},
        VipRoute{"an account panel older than 1.0.0.1210: the module updater", L"C:\\orvane-world\\old\\IdPanel.exe",
                 "moduleUpdate.exe",
                 "/sectionid=VelAiCenter /updateid=VelAiCenter /execarg=\"/url=https://<host>/vippay.html?"
                 "showtitle=0&source=safe_vip /from=<from>\"",
                 "/sectionid=VelAiCenter /updateid=VelAiCenter /execarg=\"/url=https://<host>/detail.html "
                 "/from=<from>\""}));

TEST_F(AccountTest, AnUnsignedAccountPanelStartsNothingAndTellsTheUserOnce) {
  // An unsigned panel must start no tool.
  SwappedIdPanel swap(L"C:\\orvane-world\\unsigned\\IdPanel.exe");
  ASSERT_TRUE(swap.swapped());
  const std::string from = "e2e_" + test::UniqueRun();
  auto program = test::Start("calls", Calls("[[\"OpenChargeDialog\",{\"from\":\"" + from +
                                            "\"}],[\"OpenVipEquityPage\",{\"from\":\"" + from + "\"}]]"));
  int notices = 0;
  // For up to a minute, each message box the program shows is counted and dismissed while the loop
  // waits for the done report; both calls must answer 0 after a single notice.
  const ULONGLONG deadline = GetTickCount64() + 60000;
  std::string done;
  while (done.empty() && GetTickCount64() < deadline) {
    const test::FoundBox box = test::FindMessageBox(program->info.dwProcessId);
    if (box.window) {
      ++notices;
      test::PressOk(box.window);
      Sleep(500);
    }
    for (const std::string& line : test::ReportsOf(program->run)) {
      if (line.find("\"event\":\"done\"") != std::string::npos) done = line;
    }
    Sleep(100);
  }
  ASSERT_NE(done, "");
  const Json::Value replies = Parse(done)["data"];
  EXPECT_EQ(replies[0]["data"]["OpenChargeDialog"], Json::Value(0));
  EXPECT_EQ(replies[1]["data"]["OpenVipEquityPage"], Json::Value(0));
  EXPECT_EQ(notices, 1);
  // No tool start carries this run's from value.
  EXPECT_TRUE(test::TraceLinesWith(test::kSuiteToolStarts, from).empty());
}

// The speed edition's pay source needs both the edition's bit 0x01 (a suite
// with its patch tool and without the free service) and the user's choice.
TEST_F(AccountTest, ThePayPagesSourceFollowsTheSpeedEdition) {
  // Any file will do: only its presence counts. Removed however the test ends.
  struct PatchTool {
    std::wstring path = std::wstring(kSuiteFolder) + L"\\Velpatchfix.exe";
    ~PatchTool() { DeleteFileW(path.c_str()); }
  } patchTool;
  ASSERT_TRUE(CopyFileW(L"C:\\orvane-world\\old\\IdPanel.exe", patchTool.path.c_str(), FALSE));
  // Written for each pass: 1 must give the kvik_safe_vip source, 0 the plain safe_vip one.
  test::ScopedRegistryValue speed(HKEY_CURRENT_USER, L"SOFTWARE\\VelSafe", L"safe_kvik");
  for (const DWORD chosen : {1u, 0u}) {
    speed.SetDword(chosen);
    const std::string from = "e2e_" + test::UniqueRun();
    auto program = test::Start("calls", Calls("[[\"OpenChargeDialog\",{\"from\":\"" + from + "\"}]]"));
    ASSERT_NE(program->WaitForReport("done"), "");
    const std::string source = chosen ? "kvik_safe_vip" : "safe_vip";
    EXPECT_NE(test::WaitForTraceLine(test::kSuiteToolStarts, "&source=" + source + " /from=" + from), "") << source;
    // Each pass ends its program so the next starts fresh.
    test::EndEveryOrvane();
  }
}

// Without the suite every account and VIP command answers its empty or 0
// form, and nothing waits.
TEST_F(AccountTest, WithoutTheSuiteEveryAccountCommandAnswersEmptyAtOnce) {
  test::ScopedRegistryValue suite(HKEY_LOCAL_MACHINE,
                                  L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe", L"Path");
  // Deleting the suite's App Paths entry makes the program find no suite.
  suite.Delete();
  auto program = test::Start(
      "calls", Calls(R"([["GetLoginStatus",{}],["OpenLoginDialog",{}],["Logout",{}],)"
                     R"(["OpenChargeDialog",{"from":"mall"}],["OpenVipEquityPage",{"from":"mall"}]])"));
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "");
  const Json::Value replies = Parse(done)["data"];
  ASSERT_EQ(replies.size(), 5u);
  // The empty status keeps every field, with 0 and empty strings.
  const Json::Value expected = Parse(R"({"Logined":0,"UserName":"","VID":"","UserAvatar":""})");
  EXPECT_EQ(replies[0]["data"], expected);
  EXPECT_EQ(replies[1]["data"]["OpenLoginDialog"], Json::Value(0));
  EXPECT_EQ(replies[2]["data"]["Logout"], Json::Value(0));
  EXPECT_EQ(replies[3]["data"]["OpenChargeDialog"], Json::Value(0));
  EXPECT_EQ(replies[4]["data"]["OpenVipEquityPage"], Json::Value(0));
}

}  // namespace
}  // namespace orvane
