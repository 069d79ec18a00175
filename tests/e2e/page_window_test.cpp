// Orvane.exe on the world's real browser runtime, with the tests' start page:
// the page's calls reach the window, the window follows them as a user sees
// it, and the page tells the test what it received.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/host_path_win.h"
#include "support/kill_orvane_win.h"
#include "support/page_run_win.h"
#include "support/registry_value_win.h"

namespace orvane {
namespace {

using test::Program;
using test::Start;

// The work area is the monitor minus taskbars, for the monitor nearest the window. Centring and
// corner placement are checked against it.
RECT WorkArea(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// TearDown ends every program even when an ASSERT stopped the test midway.
class PageWindowTest : public testing::Test {
 protected:
  void TearDown() override { test::EndEveryOrvane(); }
};

TEST_F(PageWindowTest, ShowSizesCentresAndShowsTheWindow) {
  auto program = Start("show");
  ASSERT_NE(program->WaitForReport("done"), "") << "the page never finished";
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  // After masking, POPUP, CLIPCHILDREN and MINIMIZEBOX must be set, and CAPTION and THICKFRAME
  // clear.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_CAPTION | WS_THICKFRAME),
            static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX));
  EXPECT_TRUE(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)) & WS_EX_APPWINDOW);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 400);  // the prefix runs at 96 DPI
  EXPECT_EQ(rect.bottom - rect.top, 300);
  const RECT work = WorkArea(window);
  // The centres are integer halves, so a one-pixel difference from odd sizes is allowed.
  EXPECT_NEAR((rect.left + rect.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((rect.top + rect.bottom) / 2, (work.top + work.bottom) / 2, 1);
  // WaitForReport("done") is called again for its text. The report must carry the Show reply code
  // 0.
  EXPECT_NE(program->WaitForReport("done").find("\"data\":{\"code\":0}"), std::string::npos);
  // Closing the window normally must end the program with exit code 0.
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program->WaitForExit(30000), std::optional<DWORD>(0));
}

TEST_F(PageWindowTest, ShowScalesItsSizeToTheScreensDpi) {
  // Processes started from now on see a 144-DPI screen.
  test::ScopedRegistryValue dpi(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels");
  // 144 DPI is 1.5 times 96, so the 400x300 of the 96-DPI test becomes 600x450.
  dpi.SetDword(144);
  auto program = Start("show");
  ASSERT_NE(program->WaitForReport("done"), "");
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 600);
  EXPECT_EQ(rect.bottom - rect.top, 450);
  // The rounded corners scale too: 3 units are 4 pixels here.
  // Compared by area: the window manager may band the same shape otherwise.
  HRGN shown = CreateRectRgn(0, 0, 0, 0);
  HRGN expected = CreateRoundRectRgn(0, 0, 600, 450, 4, 4);
  HRGN difference = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window, shown), ERROR);
  // An XOR with nothing left means the shown region and the expected rounded rectangle cover
  // exactly the same pixels.
  EXPECT_EQ(CombineRgn(difference, shown, expected, RGN_XOR), NULLREGION);
  DeleteObject(shown);
  DeleteObject(expected);
  DeleteObject(difference);
}

TEST_F(PageWindowTest, ForcedBottomRightGoesToTheWorkAreasCorner) {
  auto program = Start("show-rb");
  ASSERT_NE(program->WaitForReport("done"), "");
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  RECT rect{};
  GetWindowRect(window, &rect);
  const RECT work = WorkArea(window);
  // For the "show-rb" page, the right and bottom edges must equal the work area's exactly.
  EXPECT_EQ(rect.right, work.right);
  EXPECT_EQ(rect.bottom, work.bottom);
}

TEST_F(PageWindowTest, CloseEndsTheProgramWithCodeZero) {
  auto program = Start("close");
  ASSERT_NE(program->WaitForReport("closing"), "");
  EXPECT_EQ(program->WaitForExit(30000), std::optional<DWORD>(0));
}

TEST_F(PageWindowTest, RepliesAndCallsWithoutACallback) {
  auto program = Start("replies");
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "");
  // A command the program does not know is answered with code 404 instead of being dropped.
  EXPECT_NE(done.find("\"unknown\":{\"code\":404}"), std::string::npos) << done;
  EXPECT_NE(done.find("\"appName\":{\"code\":0,\"data\":{\"GetAppName\":\"Orvane\"}}"), std::string::npos)
      << done;
  // Only the start of the state reply is matched: code 0 and a window that was not yet minimized.
  EXPECT_NE(done.find("\"state\":{\"code\":0,\"data\":{\"iconic\":0,"), std::string::npos) << done;
  // Minimize was called without a callback: done, and not answered.
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsIconic(window));
}

TEST_F(PageWindowTest, RegistryTextReachesThePageIntact) {
  // Quotes, a backslash, a line separator and Chinese, as a registry value may hold them.
  test::ScopedRegistryValue value(HKEY_CURRENT_USER, L"Software\\OrvaneTest", L"Tricky");
  // The value is stored through ScopedRegistryValue for this test.
  value.SetString(L"say \"hi\" C:\\x\u2028y \u4e2d");
  auto program = Start("registry");
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "");
  EXPECT_NE(done.find("\"tricky\":{\"code\":0,\"data\":{\"ReadRegSZ\":\"say \\\"hi\\\" C:\\\\x\xE2\x80\xA8y \xE4\xB8\xAD\"}}"),
            std::string::npos)
      << done;
  // The "hku" read must still answer code 0, with an empty string.
  EXPECT_NE(done.find("\"hku\":{\"code\":0,\"data\":{\"ReadRegSZ\":\"\"}}"), std::string::npos) << done;
}

TEST_F(PageWindowTest, AltF4OnTheBrowserViewCloses) {
  auto program = Start("show");
  ASSERT_NE(program->WaitForReport("done"), "");
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  const HWND view = GetWindow(window, GW_CHILD);
  ASSERT_NE(view, nullptr);
  // The key message is posted to the browser view, the frame's first child, not to the frame.
  // Closing must still end the program with code 0.
  PostMessageW(view, WM_SYSKEYDOWN, VK_F4, 0x203E0001);
  EXPECT_EQ(program->WaitForExit(30000), std::optional<DWORD>(0));
}

TEST_F(PageWindowTest, ANewerInstanceClosesTheOlderOnesWindow) {
  auto first = Start("show");
  ASSERT_NE(first->WaitForReport("done"), "");
  auto second = Start("show");
  ASSERT_NE(second->WaitForReport("done"), "");
  // The first instance ends with code 0, while the second keeps its window and is still running
  // (WaitForExit(0) gives nullopt).
  EXPECT_EQ(first->WaitForExit(30000), std::optional<DWORD>(0));
  EXPECT_NE(second->Window(), nullptr);
  EXPECT_EQ(second->WaitForExit(0), std::nullopt);
}

TEST_F(PageWindowTest, StartedByAPushItStaysBehindWithoutFocus) {
  // "&from=push" is appended to the start arguments. A null GW_HWNDNEXT below means no window lies
  // under this one.
  auto program = Start("show", L"&from=push");
  ASSERT_NE(program->WaitForReport("done"), "");
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_NE(GetForegroundWindow(), window);
  EXPECT_EQ(GetWindow(window, GW_HWNDNEXT), nullptr) << "not at the bottom of the Z-order";
}

TEST_F(PageWindowTest, MinIsAppliedAfterShowing) {
  // The leading space separates "/Min" from the arguments Start already builds.
  auto program = Start("show", L" /Min");
  ASSERT_NE(program->WaitForReport("done"), "");
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsIconic(window));
}

TEST_F(PageWindowTest, APageThatNeverShowsEndsTheProgramAfterThirtySeconds) {
  // Timing starts before Start, so 29000 ms leaves a second of timer slack against the 30 s limit.
  // The 90 s wait only bounds a program that never ends.
  const ULONGLONG start = GetTickCount64();
  auto program = Start("noshow");
  ASSERT_NE(program->WaitForReport("done"), "");
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(program->WaitForExit(90000), std::optional<DWORD>(0));
  const ULONGLONG elapsed = GetTickCount64() - start;
  EXPECT_GE(elapsed, 29000u);
}

}  // namespace
}  // namespace orvane
