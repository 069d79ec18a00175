// DPI and placement with real windows on the prefix's display.
#include "base/window_utils_win.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Owns a STATIC window created at (10,10) with the given style, parent and size, and destroys it
// at scope end. Copying is deleted so each window is destroyed only once.
class Window {
 public:
  Window(DWORD style, HWND parent, int width, int height)
      : hwnd_(CreateWindowExW(0, L"STATIC", L"placement", style, 10, 10, width, height, parent,
                              nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  ~Window() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  HWND get() const { return hwnd_; }
  // The outer frame in screen coordinates, which is what the placement checks compare against.
  RECT rect() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return r;
  }

 private:
  HWND hwnd_;
};

// The work area of the monitor nearest the window. This is the target PlaceBottomRight uses for a
// top-level window with no visible reference.
RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// ScaleByDpi(96) equals the dpi and ScaleByDpi(0) is 0, so scaling is linear with 96 as the base.
TEST(WindowUtilsTest, ScreenDpiAndScaling) {
  const int dpi = GetDpi();
  EXPECT_GE(dpi, 96);
  EXPECT_EQ(ScaleByDpi(96), dpi);
  EXPECT_EQ(ScaleByDpi(0), 0);
}

TEST(WindowUtilsTest, TopLevelWindowGoesToTheWorkAreasBottomRight) {
  Window window(WS_POPUP, nullptr, 400, 300);
  ASSERT_TRUE(window.get());
  ASSERT_TRUE(PlaceBottomRight(window.get()));
  const RECT work = WorkAreaOf(window.get());
  const RECT placed = window.rect();
  // The right and bottom edges meet the work area's, so a 400x300 window has left = work.right -
  // 400 and top = work.bottom - 300, with its width unchanged.
  EXPECT_EQ(placed.left, work.right - 400);
  EXPECT_EQ(placed.top, work.bottom - 300);
  EXPECT_EQ(placed.right - placed.left, 400);
}

// A window larger than the work area is pinned to its top-left corner instead of being pushed past
// it.
TEST(WindowUtilsTest, WindowLargerThanTheWorkAreaGoesToItsTopLeft) {
  Window window(WS_POPUP, nullptr, 10000, 8000);
  ASSERT_TRUE(PlaceBottomRight(window.get()));
  const RECT work = WorkAreaOf(window.get());
  EXPECT_EQ(window.rect().left, work.left);
  EXPECT_EQ(window.rect().top, work.top);
}

TEST(WindowUtilsTest, VisibleReferenceWindowIsTheTarget) {
  Window reference(WS_POPUP | WS_VISIBLE, nullptr, 500, 400);
  SetWindowPos(reference.get(), nullptr, 100, 50, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  Window window(WS_POPUP, nullptr, 200, 100);
  ASSERT_TRUE(PlaceBottomRight(window.get(), reference.get()));
  // The reference spans (100,50) to (600,450). The 200x100 window's left is therefore 600 - 200 =
  // 400 and its top is 450 - 100 = 350.
  EXPECT_EQ(window.rect().left, 600 - 200);
  EXPECT_EQ(window.rect().top, 450 - 100);
  // A hidden reference does not count: the work area is the target.
  ShowWindow(reference.get(), SW_HIDE);
  ASSERT_TRUE(PlaceBottomRight(window.get(), reference.get()));
  EXPECT_EQ(window.rect().left, WorkAreaOf(window.get()).right - 200);
}

TEST(WindowUtilsTest, ChildWindowGoesToItsParentsBottomRight) {
  Window parent(WS_POPUP, nullptr, 640, 480);
  Window child(WS_CHILD, parent.get(), 100, 50);
  ASSERT_TRUE(PlaceBottomRight(child.get()));
  RECT client{};
  GetClientRect(parent.get(), &client);
  RECT placed = child.rect();
  // Maps the child's screen rectangle, as two points, into the parent's client coordinates so it
  // can be compared with the client rectangle.
  MapWindowPoints(nullptr, parent.get(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, client.right - 100);
  EXPECT_EQ(placed.top, client.bottom - 50);
}

// A null window is refused rather than placed.
TEST(WindowUtilsTest, NoWindowNoPlacement) { EXPECT_FALSE(PlaceBottomRight(nullptr)); }

}  // namespace
}  // namespace orvane
