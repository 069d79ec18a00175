// The page kit's shape probe on the real program: the tests' page calls every
// command through the kit's client (case=kit-shapes), and this run writes
// what it reported to ORVANE_KIT_REAL_SHAPES for the comparison with the
// kit's mock. The login dialog the probe opens is cancelled, and the time
// Logout notes is put back, so the world is left as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "campaign/program_records_win.h"
#include "support/host_path_win.h"
#include "support/kill_orvane_win.h"
#include "support/page_run_win.h"

namespace orvane {
namespace {

// The suite's login dialog, once shown, answers Cancel: no one logs in.
bool CancelLoginDialog(DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < deadline) {
    const HWND dialog = FindWindowW(L"#32770", L"VelSafe 登录");
    if (dialog && IsWindowVisible(dialog)) {
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return true;
    }
    Sleep(50);
  }
  return false;
}

// Puts back the CallLogout time that the probe's Logout notes after answering.
class KeptCallLogout {
 public:
  KeptCallLogout() : before_(ReadIniTime(L"Orvane", L"CallLogout")) {}
  ~KeptCallLogout() {
    if (before_ > 0) WriteIniTime(L"Orvane", L"CallLogout", before_);
    else DeleteIniValue(L"Orvane", L"CallLogout");
  }

 private:
  std::int64_t before_;
};

TEST(KitShapes, EveryCommandAnswersThroughTheKitsClient) {
  const std::wstring out = test::HostPathFromEnvironment("ORVANE_KIT_REAL_SHAPES");
  ASSERT_FALSE(out.empty()) << "ORVANE_KIT_REAL_SHAPES names no file";
  std::filesystem::remove(std::filesystem::path(out));
  KeptCallLogout kept;
  // The window closes right after Close's reply, and the page's report of
  // that reply races the closing: a run whose report is lost is run again.
  std::string shapes;
  std::string closeReply;
  for (int attempt = 0; attempt < 3 && closeReply.empty(); ++attempt) {
    auto program = test::Start("kit-shapes");
    EXPECT_TRUE(CancelLoginDialog(60000)) << "the login dialog never showed";
    shapes = program->WaitForReport("shapes");
    ASSERT_NE(shapes, "") << "the page never reported its shapes";
    // Close answers before the window closes, and the program ends well.
    EXPECT_EQ(program->WaitForExit(30000), std::optional<DWORD>(0));
    // The report may reach the site a moment after the program has ended.
    for (int i = 0; i < 50 && closeReply.empty(); ++i, Sleep(100)) {
      for (const std::string& line : test::ReportsOf(program->run)) {
        if (line.find("\"event\":\"close-reply\"") != std::string::npos) closeReply = line;
      }
    }
  }
  EXPECT_NE(closeReply, "") << "Close's reply was not reported in three runs";
  std::ofstream(std::filesystem::path(out), std::ios::binary) << shapes << "\n" << closeReply << "\n";
  test::EndEveryOrvane();
}

}  // namespace
}  // namespace orvane
