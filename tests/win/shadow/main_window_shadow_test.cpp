// The main window wearing its shadow: made with the window, fed every
// message, following the page's drags, minimising and closing.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window/main_window_win.h"
#include "support/message_pump_win.h"

namespace orvane {
namespace {

// What the main window needs of the runtime to be shown: a host window
// holding a render widget. Nothing here is looked at.
class QuietBrowser final : public runtime::ShellBrowser {
 public:
  // Builds a STATIC host child inside the main window and, inside it, a child of the render widget
  // class. In later tests the class registration fails and the existing class is reused. The
  // widget's handle is not kept; it is destroyed along with host_ and the parent.
  explicit QuietBrowser(HWND parent) {
    host_ = CreateWindowExW(0, L"STATIC", L"host", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    WNDCLASSW widgetClass{};
    widgetClass.lpfnWndProc = DefWindowProcW;
    widgetClass.hInstance = GetModuleHandleW(nullptr);
    widgetClass.lpszClassName = L"Chrome_RenderWidgetHostHWND";
    RegisterClassW(&widgetClass);
    CreateWindowExW(0, L"Chrome_RenderWidgetHostHWND", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host_,
                    nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  HWND GetHostWindow() override { return host_; }
  void SetBounds(int, int, int, int) override {}
  void CloseBrowser() override {}
  void ShowBrowser() override {}
  void HideBrowser() override {}
  void ExecuteScript(const wchar_t*) override {}
  void RunBrowserCommand(int, intptr_t) override {}

 private:
  HWND host_;
};

using test::PumpFor;

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// The expected margins are 5 left, 3 top, 5 right and 7 bottom. A 400 x 300 owner at (100, 100)
// should therefore have its shadow at (95, 97)-(505, 407).
testing::AssertionResult SurroundsByTheMargins(HWND shadow, HWND owner) {
  const RECT s = WindowRect(shadow);
  const RECT o = WindowRect(owner);
  if (s.left == o.left - 5 && s.top == o.top - 3 && s.right == o.right + 5 && s.bottom == o.bottom + 7) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "shadow (" << s.left << "," << s.top << ")-(" << s.right << ","
                                     << s.bottom << ") around (" << o.left << "," << o.top << ")-(" << o.right
                                     << "," << o.bottom << ")";
}

// With no move flag and zero offsets, only the button change is sent, at wherever the cursor
// currently is.
void SendMouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

class MainWindowShadowTest : public testing::Test {
 protected:
  // The window must exist before the browser can be parented to it. The shadow handle is taken
  // only after SetBrowser, once the whole setup is in place.
  void SetUp() override {
    window_ = std::make_unique<CWebBrowserEvent>(nullptr);
    ASSERT_NE(window_->Create(), nullptr);
    browser_ = std::make_unique<QuietBrowser>(window_->hwnd());
    window_->SetBrowser(browser_.get(), 0);
    shadow_ = window_->shadowWindow();
  }
  void ShowPage() {
    // Asks the window, as the page would, to show at 400 x 300. The pump gives the window's
    // messages and the shadow's delayed show time to run.
    window_->OnPageCall("reader", "Show", R"([0,"{\"width\":400,\"height\":300}"])", 0, 0, 0);
    PumpFor(150);
  }
  HWND main() const { return window_->hwnd(); }

  std::unique_ptr<CWebBrowserEvent> window_;
  std::unique_ptr<QuietBrowser> browser_;
  HWND shadow_ = nullptr;
};

TEST_F(MainWindowShadowTest, IsMadeWithTheWindowAndWaitsHidden) {
  ASSERT_NE(shadow_, nullptr);
  EXPECT_TRUE(IsWindow(shadow_));
  EXPECT_EQ(GetWindow(shadow_, GW_OWNER), main());
  wchar_t title[32] = {};
  GetWindowTextW(shadow_, title, 32);
  EXPECT_STREQ(title, L"ShadowEdge");
  EXPECT_FALSE(IsWindowVisible(shadow_));
}

TEST_F(MainWindowShadowTest, AppearsAfterThePageAndFollowsTheWindow) {
  ShowPage();
  ASSERT_TRUE(IsWindowVisible(main()));
  EXPECT_TRUE(IsWindowVisible(shadow_));
  EXPECT_TRUE(SurroundsByTheMargins(shadow_, main()));
  // The main window moved as any window is: its own WM_MOVE brings the shadow.
  SetWindowPos(main(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT shadow = WindowRect(shadow_);
  EXPECT_EQ(shadow.left, 95);
  EXPECT_EQ(shadow.top, 97);
  EXPECT_EQ(shadow.right - shadow.left, 410);
  EXPECT_EQ(shadow.bottom - shadow.top, 310);
  EXPECT_NE(GetActiveWindow(), shadow_);
}

TEST_F(MainWindowShadowTest, HidesWhileMinimisedAndComesBackWithoutTheFocus) {
  ShowPage();
  ASSERT_TRUE(IsWindowVisible(shadow_));
  // Pumping lets the minimise's WM_SIZE reach the shadow before visibility is checked.
  window_->Minimize();
  PumpFor(100);
  ASSERT_TRUE(IsIconic(main()));
  EXPECT_FALSE(IsWindowVisible(shadow_));
  ShowWindow(main(), SW_RESTORE);
  PumpFor(100);
  EXPECT_TRUE(IsWindowVisible(shadow_));
  EXPECT_TRUE(SurroundsByTheMargins(shadow_, main()));
  // The restored shadow must not take activation, focus or the foreground from the main window.
  EXPECT_NE(GetActiveWindow(), shadow_);
  EXPECT_NE(GetFocus(), shadow_);
  EXPECT_NE(GetForegroundWindow(), shadow_);
}

TEST_F(MainWindowShadowTest, FollowsAPageDrivenDrag) {
  ShowPage();
  const RECT start = WindowRect(main());
  // A point 40 by 20 pixels inside the window, where the left button is pressed before the page
  // asks for the move.
  POINT grip{start.left + 40, start.top + 20};
  SetCursorPos(grip.x, grip.y);
  SendMouseButton(MOUSEEVENTF_LEFTDOWN);
  PumpFor(50);
  // The button is already down and processed when MoveStart arrives. The cursor then moves by (60,
  // 45), and the window is expected to follow by exactly that amount.
  window_->OnPageCall("reader", "MoveStart", R"([0,"{}"])", 0, 0, 0);
  SetCursorPos(grip.x + 60, grip.y + 45);
  PumpFor(150);
  SendMouseButton(MOUSEEVENTF_LEFTUP);
  PumpFor(50);
  const RECT moved = WindowRect(main());
  EXPECT_EQ(moved.left - start.left, 60);
  EXPECT_EQ(moved.top - start.top, 45);
  EXPECT_TRUE(SurroundsByTheMargins(shadow_, main()));
  EXPECT_TRUE(IsWindowVisible(shadow_));
}

TEST_F(MainWindowShadowTest, HidesWithTheWindowAndGoesWithIt) {
  ShowPage();
  // WM_CLOSE sent to the shadow returns 0 and leaves the window alive.
  EXPECT_EQ(SendMessageW(shadow_, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(IsWindow(shadow_)) << "the shadow cannot be closed alone";
  ShowWindow(main(), SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(shadow_));
  // Destroying an owner destroys the windows it owns, so the shadow goes with the main window.
  SendMessageW(main(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(main()));
  EXPECT_FALSE(IsWindow(shadow_));
  PumpFor(20);  // the quit message the close posted
}

}  // namespace
}  // namespace orvane
