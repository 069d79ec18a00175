// Orvane.exe's shadow as the user sees it: the real program on the world's
// runtime, in front of a white backdrop of the test's own, moved like any
// window, then looked at in a screenshot of the display next to its edges.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "screenshot_win.h"
#include "support/kill_orvane_win.h"
#include "support/message_pump_win.h"
#include "support/page_run_win.h"

namespace orvane {
namespace {

constexpr wchar_t kBackdropClass[] = L"OrvaneShadowBackdrop";

// A white window behind everything, so a shadow has something to darken.
HWND MakeBackdrop() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kBackdropClass;
  RegisterClassExW(&windowClass);
  const HWND backdrop = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kBackdropClass, L"backdrop",
                                        WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
  UpdateWindow(backdrop);
  return backdrop;
}

using test::PumpFor;

HWND ShadowOf(HWND owner) {
  for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, L"ShadowEdge"); window;
       window = FindWindowExW(nullptr, window, nullptr, L"ShadowEdge")) {
    if (GetWindow(window, GW_OWNER) == owner) return window;
  }
  return nullptr;
}

int Brightness(COLORREF color) { return (GetRValue(color) + GetGValue(color) + GetBValue(color)) / 3; }

class ShadowEdgeScreenTest : public testing::Test {
 protected:
  void TearDown() override {
    test::EndEveryOrvane();
    if (backdrop_) DestroyWindow(backdrop_);
  }
  HWND backdrop_ = nullptr;
};

TEST_F(ShadowEdgeScreenTest, TheBandAroundTheWindowIsShaded) {
  backdrop_ = MakeBackdrop();
  PumpFor(300);
  auto program = test::Start("show");
  ASSERT_NE(program->WaitForReport("done"), "") << "the page never finished";
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  // Moved as a user or the page's drag moves it: the shadow comes along.
  SetWindowPos(window, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(1000);
  const HWND shadow = ShadowOf(window);
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(IsWindowVisible(shadow));
  RECT owner{};
  RECT edge{};
  GetWindowRect(window, &owner);
  GetWindowRect(shadow, &edge);
  EXPECT_EQ(owner.left, 300);
  EXPECT_EQ(owner.top, 200);
  EXPECT_EQ(edge.left, owner.left - 5);
  EXPECT_EQ(edge.top, owner.top - 3);
  EXPECT_EQ(edge.right, owner.right + 5);
  EXPECT_EQ(edge.bottom, owner.bottom + 7);

  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const auto shot = test::TakeScreenshot(std::wstring(folder) + L"orvane-shadow-screen.png");
  ASSERT_TRUE(shot.has_value()) << "no screenshot";
  const int middleX = (owner.left + owner.right) / 2;
  const int middleY = (owner.top + owner.bottom) / 2;
  struct Spot {
    const char* where;
    int x;
    int y;
  };
  // The innermost pixel of each band, where the shadow is darkest.
  for (const Spot& s : {Spot{"left", owner.left - 1, middleY}, Spot{"top", middleX, owner.top - 1},
                        Spot{"right", owner.right, middleY}, Spot{"bottom", middleX, owner.bottom}}) {
    const auto color = shot->At(s.x, s.y);
    ASSERT_TRUE(color.has_value()) << s.where;
    EXPECT_LT(Brightness(*color), 230) << s.where << " band at " << s.x << "," << s.y;
  }
  // Beyond the shadow's reach the backdrop shows untouched.
  for (const Spot& s : {Spot{"left", edge.left - 3, middleY}, Spot{"top", middleX, edge.top - 3},
                        Spot{"right", edge.right + 2, middleY}, Spot{"bottom", middleX, edge.bottom + 2}}) {
    const auto color = shot->At(s.x, s.y);
    ASSERT_TRUE(color.has_value()) << s.where;
    EXPECT_GE(Brightness(*color), 250) << "beyond the " << s.where << " band at " << s.x << "," << s.y;
  }
  // What the display made of the band, for the record.
  std::string band;
  for (int x = edge.left - 1; x <= owner.left; ++x) {
    const auto color = shot->At(x, middleY);
    band += std::to_string(color ? Brightness(*color) : -1) + " ";
  }
  RecordProperty("left_band_brightness", band);
  std::printf("left band, outside in: %s\n", band.c_str());
}

}  // namespace
}  // namespace orvane
